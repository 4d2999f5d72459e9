#pragma once
// Fills the match host slots that the renderer answers: blood drops (spawn, impact, hit, damping, reset)
// and the camera reset at a new match. The game calls this once after reset_match_host().
struct MatchHost;
void install_scene_host(MatchHost* host);
