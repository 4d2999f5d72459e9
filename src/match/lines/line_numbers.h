#pragma once
// Number readers for the line protocol and replay files, and the micro-unit decoding of packed blocks.
// Every reader stops at a carriage return, a line feed or the end of the text, never reads more than the count
// it is given, and refuses numbers that are not finite (nothing from outside reaches the physics as NaN or inf).
#include <cstddef>
#include <cstdint>

int parse_int_list(const char* text, int n, int* out);                // up to n integers; count read
int parse_int_pairs(const char* text, int n, int* out);               // up to n (index, value) pairs; pairs read
int parse_double_list(const char* text, int n, double* out);          // up to n numbers; count read
int parse_float_list(const char* text, int n, float* out);
// Up to n triples (quadruples) stored one after another; the count of numbers read (a partial group counts).
int parse_double_triples(const char* text, int n, double* out);
int parse_double_quads(const char* text, int n, double* out);
// Exactly n numbers without the line-end test; the position after the last one read. Stops early at a non-number.
const char* parse_doubles_n(const char* text, int n, double* out);

// One blank-separated token as an integer (automatic base: 0x hexadecimal, leading 0 octal) or a float.
// Returns the position after the token and the blanks behind it; without a number there, sets `failed` and
// returns the position after the leading blanks.
const char* read_int_token(const char* text, int* out, bool* failed);
const char* read_float_token(const char* text, float* out, bool* failed);

// Packed blocks: 32-bit little-endian signed words, first N (the length in words, itself included), then N - 1
// values; a value v stands for v x 0.000001.
int32_t block_word(const unsigned char* block, std::size_t index);   // word `index`, read byte by byte
// The number of values a block of `bytes` bytes really holds: N - 1, bounded by the bytes given; 0 when N < 1.
int block_value_count(const unsigned char* block, std::size_t bytes);
// The block's values as doubles into out (at most `max`); the number stored.
int unpack_micro_values(const unsigned char* block, std::size_t bytes, double* out, int max);
int unpack_micro_triples(const unsigned char* block, std::size_t bytes, double (*out)[3], int rows);
int unpack_micro_quads(const unsigned char* block, std::size_t bytes, double (*out)[4], int rows);
// 13 values of one environment object: position 3, orientation 4, angular velocity 3, linear velocity 3.
void unpack_env_state(const double* values, double position[3], double orientation[4], double angular[3],
                      double linear[3]);
// A double to micro-units, truncated toward zero and held within the 32-bit range.
int32_t to_micro(double value);
