// Maps the effect members 75..105 to their makers.
#include "assets/sounds/Sounds.h"

#include <stdexcept>
#include <string>

#include "assets/Generators.h"

namespace Assets {

// Only 75 to 105 have a maker; any other index ends in the throw. The switch takes the single
// members first, so 105 is answered there although it lies just past the range tested below.
Bytes MakeSound(int index) {
    using namespace Sounds;
    switch (index) {
    case 75:
        return BarrierUp();
    case 76:
        return BarrierBreak();
    case 77:
        return BarrierEnd();
    case 78:
        return BombOrbs();
    case 79:
        return BombTriangle();
    case 80:
        return BombCircle();
    case 81:
        return Cancel();
    case 82:
        return Graze();
    case 83:
        return Item();
    case 84:
        return Ok();
    case 85:
        return PlayerDeath();
    case 86:
        return BombItem();
    case 87:
        return LifeItem();
    case 88:
        return PlayerShot();
    case 105:
        return Vanish();
    }
    if (index >= 89 && index <= 104) {
        // Turns the member into a number from 1 to 16: 89 gives 1, 93 gives 5 and goes to Unused,
        // 104 gives 16 and goes to EnemyShot.
        int number = index - 88;
        switch (number) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 7:
        case 10:
        case 11:
        case 16:
            return EnemyShot(number);
        default:
            return Unused(number);
        }
    }
    throw std::out_of_range("no sound for member " + std::to_string(index));
}

} // namespace Assets
