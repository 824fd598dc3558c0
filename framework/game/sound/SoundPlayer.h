// One sounding decoder: a play thread that streams it into a one-second DirectSound buffer,
// refilling one half while the other plays, driven by message objects from the main thread.
#pragma once

#include <dsound.h>
#include <windows.h>

#include <cstdint>

#include "framework/core/Event.h"
#include "framework/core/PoolStaticAllocator.h"
#include "framework/core/Ptr.h"
#include "framework/core/Thread.h"
#include "framework/game/sound/SoundDecoder.h"

namespace Vesk::Game {

// DirectSound volume (hundredths of a decibel, -10000..0) of an amplitude factor 0..1.
int32_t ToSoundVolume(float volume);
// DirectSound pan (-10000 full left .. 10000 full right) of -1..1.
int32_t ToSoundPan(float pan);

class SoundPlayer {
public:
    enum class State : uint32_t {
        NoBuffer = 0,
        Playing = 1,
        Paused = 2,
        Stopped = 3, // buffer ready, decoder at its start
    };

    class PlayThread : public Thread {
    public:
        PlayThread(Ptr<IDirectSound8, 1> device, float volume, float pan);
        // Only after the thread has ended.
        ~PlayThread() override;

        // Keeps the first device it is given.
        void SetDevice(Ptr<IDirectSound8, 1> device);
        void SetDecoder(Ptr<SoundDecoder, 1> decoder);
        // The one request that waits: answered after every message posted before it.
        State GetState();
        // Posts WM_QUIT and waits for the thread to end; failures are reported.
        void Quit();

        // Values last set on the play thread; read them after GetState, which orders them.
        int32_t GetVolume() const { return volume; }
        int32_t GetPan() const { return pan; }

        struct SetDecoderMessage : Message {
            void Execute() override;
        };
        struct PlayMessage : Message {
            void Execute() override;
        };
        struct PauseMessage : Message {
            void Execute() override;
        };
        struct StopMessage : Message {
            void Execute() override;
        };
        struct VolumeMessage : FloatMessage {
            void Execute(float value) override;
        };
        struct PanMessage : FloatMessage {
            void Execute(float value) override;
        };
        struct GetStateMessage : PtrMessage<State> {
            GetStateMessage() : reply(true, false) {}
            void Execute(State* result) override;
            Event reply;
        };

        SetDecoderMessage setDecoderMessage;
        PlayMessage playMessage;
        PauseMessage pauseMessage;
        StopMessage stopMessage;
        VolumeMessage volumeMessage;
        PanMessage panMessage;
        GetStateMessage getStateMessage;

    protected:
        uint32_t Run() override;

    private:
        void takeDecoder();
        bool makeBuffer();
        void play();
        void pause();
        void stop();
        void refill();
        // Writes one half: decoded data padded with silence, or silence only. False when the
        // lock fails.
        bool writeHalf(uint32_t offset, uint32_t bytes, bool decode);
        void stopAtEnd();

        // Guards the pending slot, written on the main thread and taken on the play thread.
        CRITICAL_SECTION pendingLock;
        Ptr<IDirectSound8, 1> device;
        Ptr<IDirectSoundBuffer8, 1> buffer;
        uint32_t bufferBytes = 0; // one second of the decoder's format
        uint8_t silence = 0;
        Ptr<SoundDecoder, 1> current;
        Ptr<SoundDecoder, 1> pending;
        State state = State::NoBuffer;
        int32_t volume;
        int32_t pan;
        uint8_t nextHalf = 0; // 0: bytes 0..H-1 are written next, 1: bytes H..B-1
        uint8_t endHalf = 0; // where the data ended: 0 the second half or a whole fill, 1 the first
        // Declared last, destroyed first: signalled by DirectSound at the two positions.
        Event notify;
    };

    // Starts the thread and hands it the decoder; playing waits for the play message.
    SoundPlayer(Ptr<IDirectSound8, 1> device, Ptr<SoundDecoder, 1> decoder, float volume,
                float pan);
    // Ends the thread and waits for it: the caller blocks until it is gone.
    ~SoundPlayer();

    PlayThread playThread;
};

} // namespace Vesk::Game
