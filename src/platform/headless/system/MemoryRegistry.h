#pragma once

namespace nivora {

// Natively the registry is one in-memory tree per process. Empties it, as a fresh account
// would find it.
void ResetMemoryRegistry();

} // namespace nivora
