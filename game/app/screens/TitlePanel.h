// The title screen: background, rising lights, logo and the main menu, and the screen every run
// returns to.
#pragma once

#include <cstdint>
#include <list>

#include "framework/core/AllocatorForSTL.h"
#include "framework/core/PoolStaticAllocator.h"
#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/app/screens/BackEffectPanel.h"

namespace Qor {

class TitlePanel : public BackEffectPanel {
public:
    // The screens opened from the title, each given the title as its parent.
    class DifficultyPanel;
    class PlayerPanel;
    class MusicPanel;

    struct Particle {
        float x, y; // centre, screen pixels
        float vx;
        float ax; // fixed at creation
        float vy; // negative: upwards
        float scale;
        int32_t life; // updates left
    };
    using ParticleList =
        std::list<Particle,
                  Vesk::AllocatorForSTL<
                      Particle, Vesk::PoolStaticAllocator<sizeof(Particle) + 2 * sizeof(void*)>>>;

    // Menu slots; slot 1 is never shown or reached.
    static constexpr int32_t kStartSlot = 0;
    static constexpr int32_t kReplaySlot = 2;
    static constexpr int32_t kScoreSlot = 3;
    static constexpr int32_t kMusicSlot = 4;
    static constexpr int32_t kConfigSlot = 5;
    static constexpr int32_t kExitSlot = 6;
    // Frames of the opening at start-up, before the music starts.
    static constexpr int32_t kOpeningFrames = 120;

    // At start-up the logo waves in and the music waits for the opening; otherwise the title
    // music starts at once.
    explicit TitlePanel(bool atStartup = false);

    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;
    void OnBack() override { fade.Enter(); }

    // 0 to 32767, seeded from the millisecond clock; drives the lights only.
    int32_t NextRandom();

    Vesk::Ptr<Vesk::Game::Image> background;
    Vesk::Ptr<Vesk::Game::Image> logo;
    Vesk::Ptr<Vesk::Game::Image> light;
    Vesk::Ptr<Vesk::Game::Image> characterSheet;
    int32_t cursor = kStartSlot;
    int32_t startDelay = 0;
    ScreenFade fade;
    ParticleList particles;
    uint32_t randomState = 0;

private:
    void spawnParticles();
    void moveParticles();
    void readMenu();
    void decide();
    // Pushes the child over the title, which slides out until the child calls OnBack.
    void openChild(Vesk::Ptr<Vesk::Game::Panel> child);
    void drawOpeningLogo(Vesk::Game::Graphics2D* graphics);
    void drawParticlesAndLogo(Vesk::Game::Graphics2D* graphics);
    void drawMenu(Vesk::Game::Graphics2D* graphics);
};

} // namespace Qor
