#pragma once
// The chat input state that scripts switch on and off when they draw their own chat. The GUI's own
// chat input window does not use it.

constexpr int TEXT_INPUT_UNITS = 257;  // 256 units of text and a terminator

class TextInputBuffer {
public:
    explicit TextInputBuffer(int lines);
    ~TextInputBuffer();
    TextInputBuffer(const TextInputBuffer&) = delete;
    TextInputBuffer& operator=(const TextInputBuffer&) = delete;

    // On, editing line 0, which is emptied.
    void activate();
    void deactivate();
    bool isActive() const { return active != 0; }
    // Off, and every line emptied.
    void clear();

    char16_t (*lines)[TEXT_INPUT_UNITS];
    int count;
    int current;
    unsigned char active;
    int width;
};

// The program's object (32 lines), made on first use.
TextInputBuffer* get_text_input();
