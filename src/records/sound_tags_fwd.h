#pragma once
// The sound tags declared without their values, for headers that only pass a tag on.
#include <cstdint>

namespace mk {

enum class VOICE_TAG : int32_t;
enum class SFX_TAG : int32_t;
enum class BGM_TAG : int32_t;

}  // namespace mk
