/*
 * Elsewhere the system registry is the Wine prefix's; no prefix gives a registry with no keys.
 */
#include "platform/registry.h"
#include "platform/wine_prefix.h"

namespace tarn {

std::unique_ptr<Registry> MakeSystemRegistry(const Environment& env) {
  return std::make_unique<WineRegistry>(WinePrefix(env).value_or(std::filesystem::path()));
}

}  // namespace tarn
