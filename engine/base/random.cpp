// The process-wide generator; hosts seed it with --seed.
#include "engine/base/random.h"

namespace engine {

Random& random() {
    static Random r;
    return r;
}

}  // namespace engine
