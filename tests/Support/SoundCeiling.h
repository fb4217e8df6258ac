#pragma once
// The loudest sample the game's sound may reach, written out: 1 dB under full scale,
// 10^(-1/20), room that a player's device needs for its own rounding and conversion.
namespace TestSupport {

inline constexpr float ONE_DECIBEL_UNDER_FULL_SCALE = 0.8913f;

} // namespace TestSupport
