#pragma once
#include "shell/base/sound_play.h"

#include <string>
#include <vector>

// A mixer that records every call as text, with a set of channels that count as busy.
struct RecordingMixer {
    static std::vector<std::string> calls;
    static unsigned busy_channels;  // bit c: channel c is playing

    static void set_volume(int channel, int volume)
    {
        calls.push_back("volume " + std::to_string(channel) + " " + std::to_string(volume));
    }
    static void start(int channel, int sound_id, int loops)
    {
        calls.push_back("play " + std::to_string(channel) + " " + std::to_string(sound_id) + " " +
                        std::to_string(loops));
    }
    static int is_playing(int channel)
    {
        return channel >= 0 && channel < 32 && ((busy_channels >> channel) & 1u) != 0;
    }
    static constexpr MixerOps ops{set_volume, start, is_playing};
};

inline std::vector<std::string> RecordingMixer::calls;
inline unsigned RecordingMixer::busy_channels = 0;

// Installs the recorder with sound on and full volume; puts everything back afterwards.
struct RecordingMixerScope {
    const MixerOps* previous;
    RecordingMixerScope()
    {
        previous = sound_use_mixer(&RecordingMixer::ops);
        RecordingMixer::calls.clear();
        RecordingMixer::busy_channels = 0;
        audio_failed = 0;
        master_volume = 128;
        sound_on = 1;
    }
    ~RecordingMixerScope()
    {
        sound_use_mixer(previous);
        sound_on = 0;
        audio_failed = 0;
        master_volume = 128;
    }
};
