#pragma once
// A headless local match on the real physics world, with a host that records what the match asked for.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "match/host.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"

struct HostLog {
    std::vector<int> hooks;
    std::vector<std::string> messages;
    int freezes = 0;  // enter_freeze hooks
};
HostLog& host_log();
void install_fake_host();

// Builds the default world and starts a local match from the given rules (single-player defaults when null).
void start_test_match(const MatchRules* rules = nullptr);
// Commits a turn and steps until the freeze; returns the number of frames stepped.
int run_test_turn();
void set_every_joint(int player, int state);
// Hash of every body's position and velocity of the real players.
unsigned long long state_hash();
double body_z(int player, int body);
// A folder of this test process under the test output folder ("<prefix>-<pid>"), made when missing.
std::string test_process_dir(const char* prefix);
