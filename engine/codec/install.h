// Hooks the decoders of the services library into the engine: PNG pictures, particle plists and
// TrueType text. Hosts call it once at start; without it the engine runs with empty pictures.
#pragma once

namespace engine {

void installCodecs();

}  // namespace engine
