/*
 * Holds the tuning of both explosion effects as constants: first the key curves, then one row per
 * emitter that refers to them, then the two functions that hand the rows to TExplosion.
 * TExplosion::BuildEmitter copies a row's numbers and adds its keys one by one, in the order they
 * stand here. The times in each curve rise from 0 to 1 with a key at both ends, a shape that new
 * curves should keep. Several rows may share a curve, so changing one can alter more than one
 * emitter.
 */
#include "Game/Main/Actors/ExplosionEmitterTable.h"

namespace {

using C = TExplosionColorKey;
using K = TExplosionKey;

// Curves that several emitters share.
constexpr K ONE[] = {{0.0f, 1.0f}, {1.0f, 1.0f}};
// Used by the enemy's ripple and shock wave and by all three fighter ripples, so an edit here
// changes both effects.
constexpr K FADE_IN_BY_ONE_FIFTH[] = {{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 1.0f}};
// Size stays at 0 until 0.2, the very time at which FADE_IN_BY_ONE_FIFTH reaches 1; both rows with
// this growth use that fade, so the ripple is fully visible as it begins to grow. Move the two
// times together.
constexpr K RIPPLE_GROWTH[] = {{0.0f, 0.0f}, {0.2f, 0.0f}, {0.24f, 0.5f}, {0.31f, 1.05f}, {0.5f, 1.45f}, {1.0f, 2.0f}};
// Shared by the three fighter ripples. The last key is almost black with a fourth component of 0,
// which adds next to nothing under the additive blending that BuildEmitter sets.
constexpr C FIGHTER_RIPPLE_COLOR[] = {{0.0f, {1.0f, 0.78f, 0.44f, 0.5f}},
                                      {0.5f, {0.56f, 0.34f, 0.18f, 0.36f}},
                                      {0.75f, {0.31f, 0.18f, 0.1f, 0.28f}},
                                      {1.0f, {0.05f, 0.02f, 0.02f, 0.0f}}};

// Enemy ripple.
constexpr C ENEMY_RIPPLE_COLOR[] = {{0.0f, {0.0f, 0.71f, 1.0f, 0.0f}},
                                    {0.1f, {0.0f, 0.71f, 1.0f, 0.5f}},
                                    {0.2f, {0.0f, 0.71f, 1.0f, 0.5f}},
                                    {1.0f, {0.0f, 0.71f, 1.0f, 0.0f}}};

// Enemy shock wave.
constexpr C SHOCK_WAVE_COLOR[] = {{0.0f, {0.08f, 1.0f, 0.91f, 1.0f}},
                                  {0.65f, {0.03f, 0.66f, 0.97f, 1.0f}},
                                  {1.0f, {0.0f, 0.48f, 1.0f, 0.0f}}};
// Most of the growth comes early: the multiplier is 0.68 by time 0.1 and needs the remaining nine
// tenths to reach 1.12. On the row's size of 0.1 that ends at 0.112.
constexpr K SHOCK_WAVE_SIZE[] = {{0.0f, 0.0f}, {0.02f, 0.3f}, {0.05f, 0.55f}, {0.1f, 0.68f},
                                 {0.2f, 0.8f}, {0.55f, 1.0f}, {1.0f, 1.12f}};

// Enemy debris.
constexpr C DEBRIS_COLOR[] = {{0.0f, {0.14f, 0.51f, 1.0f, 1.0f}},
                              {0.1f, {0.14f, 0.51f, 1.0f, 0.48f}},
                              {1.0f, {0.14f, 0.51f, 1.0f, 0.0f}}};
// Drops from 1.5 to 0.4 within the first 0.12 and then eases down to 0, so the debris bursts out
// and comes to rest.
constexpr K DEBRIS_VELOCITY[] = {{0.0f, 1.5f}, {0.12f, 0.4f}, {0.25f, 0.19f}, {1.0f, 0.0f}};
// The second 0 holds the rate at nothing from 0.12 to the end; without it the curve would have no
// key at 1.
constexpr K DEBRIS_RATE[] = {{0.0f, 200.0f}, {0.12f, 0.0f}, {1.0f, 0.0f}};
// Held at 0 up to 0.16, then fully on by 0.18, so debris appears abruptly instead of fading in.
constexpr K DEBRIS_VISIBILITY[] = {{0.0f, 0.0f}, {0.16f, 0.0f}, {0.18f, 1.0f}, {1.0f, 1.0f}};

// Enemy sparks.
constexpr C ENEMY_SPARKS_COLOR[] = {{0.0f, {0.73f, 0.88f, 1.0f, 0.3f}}, {1.0f, {0.73f, 0.88f, 1.0f, 0.3f}}};
constexpr K ENEMY_SPARKS_RATE[] = {{0.0f, 60.0f}, {0.17f, 0.0f}, {1.0f, 0.0f}};
// Rises more slowly than the debris visibility, from 0 at 0.18 to 1 at 0.33.
constexpr K ENEMY_SPARKS_VISIBILITY[] = {{0.0f, 0.0f}, {0.18f, 0.0f}, {0.33f, 1.0f}, {1.0f, 1.0f}};

// Fighter ripples, medium and large.
constexpr K MEDIUM_RIPPLE_GROWTH[] = {{0.0f, 0.0f}, {0.02f, 0.6f}, {0.05f, 1.0f}, {0.1f, 1.22f}, {0.15f, 1.4f},
                                      {0.2f, 1.52f}, {0.25f, 1.6f}, {0.4f, 1.7f}, {0.7f, 1.9f}, {1.0f, 2.0f}};
// The medium growth started 0.1 later: 0.6 comes at 0.12 instead of 0.02, and 1.9 at 0.8 instead
// of 0.7. Only the first and last keys keep their times. A change to one curve needs the same
// shift in the other to keep them alike.
constexpr K LARGE_RIPPLE_GROWTH[] = {{0.0f, 0.0f},  {0.1f, 0.0f},  {0.12f, 0.6f}, {0.15f, 1.0f},
                                     {0.2f, 1.22f}, {0.25f, 1.4f}, {0.3f, 1.52f}, {0.35f, 1.6f},
                                     {0.5f, 1.7f},  {0.8f, 1.9f},  {1.0f, 2.0f}};

// Fighter streaks.
constexpr C STREAKS_COLOR[] = {{0.0f, {1.0f, 0.89f, 0.42f, 0.35f}},
                               {0.4f, {1.0f, 0.89f, 0.42f, 0.35f}},
                               {1.0f, {1.0f, 0.89f, 0.42f, 0.0f}}};
constexpr K STREAKS_RATE[] = {{0.0f, 0.5f}, {1.0f, 0.5f}};
// Starts at 1, dips to 0.35 and only then grows to 2. With the row's size of 0.45 that is 0.45,
// about 0.16 and finally 0.9.
constexpr K STREAKS_SIZE[] = {{0.0f, 1.0f}, {0.03f, 0.35f}, {0.06f, 0.68f}, {0.12f, 1.05f},
                              {0.21f, 1.35f}, {0.36f, 1.52f}, {0.52f, 1.7f}, {1.0f, 2.0f}};

// Fighter flame burst.
constexpr C FLAMEBURST_COLOR[] = {{0.0f, {1.0f, 0.7f, 0.22f, 0.5f}},
                                  {0.55f, {0.67f, 0.44f, 0.14f, 0.5f}},
                                  {1.0f, {0.01f, 0.0f, 0.0f, 0.0f}}};
constexpr K FLAMEBURST_VELOCITY[] = {{0.0f, 2.0f},   {0.07f, 1.5f},  {0.15f, 0.28f}, {0.34f, 0.11f},
                                     {0.52f, 0.04f}, {0.65f, 0.0f}, {1.0f, 0.0f}};
constexpr K FLAMEBURST_RATE[] = {{0.0f, 750.0f}, {0.05f, 125.0f}, {0.1f, 100.0f}, {0.2f, 0.0f}, {1.0f, 0.0f}};
// Two swells make the flames flicker: up to 0.7 at 0.29, down to 0.44 at 0.48, up again to 0.67 at
// 0.64, and gone from 0.94 on.
constexpr K FLAMEBURST_VISIBILITY[] = {{0.0f, 0.0f},   {0.16f, 0.0f},  {0.21f, 0.48f}, {0.25f, 0.69f}, {0.29f, 0.7f},
                                       {0.36f, 0.6f},  {0.43f, 0.45f}, {0.48f, 0.44f}, {0.58f, 0.6f},  {0.64f, 0.67f},
                                       {0.72f, 0.55f}, {0.94f, 0.0f},  {1.0f, 0.0f}};

// Fighter sparks.
constexpr C FIGHTER_SPARKS_COLOR[] = {{0.0f, {1.0f, 0.78f, 0.44f, 1.0f}},
                                      {0.5f, {0.56f, 0.25f, 0.22f, 0.77f}},
                                      {0.8f, {0.87f, 0.39f, 0.37f, 0.56f}},
                                      {1.0f, {0.05f, 0.02f, 0.02f, 0.0f}}};
constexpr K FIGHTER_SPARKS_RATE[] = {{0.0f, 300.0f}, {0.25f, 280.0f}, {0.42f, 0.0f}, {1.0f, 0.0f}};

// Fighter clouds.
constexpr C CLOUDS_COLOR[] = {{0.0f, {0.69f, 0.46f, 0.25f, 0.2f}},
                              {0.8f, {0.69f, 0.46f, 0.25f, 0.2f}},
                              {1.0f, {0.69f, 0.46f, 0.25f, 0.0f}}};
constexpr K CLOUDS_RATE[] = {{0.0f, 400.0f}, {0.05f, 0.0f}, {1.0f, 0.0f}};
// Shrinks back to 0 at the end while the fourth colour component also falls to 0, so the clouds
// dwindle as they fade.
constexpr K CLOUDS_SIZE[] = {{0.0f, 0.0f},   {0.05f, 1.0f},  {0.33f, 1.02f}, {0.51f, 0.99f},
                             {0.67f, 0.85f}, {0.84f, 0.52f}, {1.0f, 0.0f}};
constexpr K CLOUDS_VISIBILITY[] = {{0.0f, 0.0f}, {0.09f, 0.22f}, {0.15f, 0.29f}, {0.21f, 0.3f}, {1.0f, 0.3f}};

// Fighter sparkles.
constexpr C SPARKLES_COLOR[] = {{0.0f, {0.77f, 0.69f, 0.33f, 0.5f}},
                                {0.5f, {0.56f, 0.33f, 0.16f, 0.5f}},
                                {1.0f, {0.38f, 0.23f, 0.17f, 0.0f}}};
constexpr K SPARKLES_VELOCITY[] = {{0.0f, 2.0f}, {0.19f, 1.92f}, {0.43f, 1.2f}, {1.0f, 0.0f}};
// Unlike the other bursts this one does not open at its peak: the rate climbs from 1 to 300 at
// 0.06, holds until 0.09 and ends at 0.15.
constexpr K SPARKLES_RATE[] = {{0.0f, 1.0f}, {0.06f, 300.0f}, {0.09f, 300.0f}, {0.15f, 0.0f}, {1.0f, 0.0f}};
constexpr K SPARKLES_VISIBILITY[] = {{0.0f, 0.0f}, {0.09f, 0.0f}, {0.25f, 0.49f}, {1.0f, 0.49f}};

// Name, texture, pool size, size, end marker, life, life variation, velocity, velocity variation,
// then the colour, velocity, rate, size multiplier and visibility keys.
constexpr TExplosionEmitterRow ENEMY_EMITTERS[] = {
    {"EnemyRipple", "data\\RippleExplosion_001", 1, 0.1f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, ENEMY_RIPPLE_COLOR, ONE, ONE,
     RIPPLE_GROWTH, FADE_IN_BY_ONE_FIFTH},
    {"EnemyShockWave", "data\\EnemieExplosionShockWave_01", 1, 0.1f, 0.8f, 0.8f, 0.0f, 0.0f, 0.0f, SHOCK_WAVE_COLOR,
     ONE, ONE, SHOCK_WAVE_SIZE, FADE_IN_BY_ONE_FIFTH},
    {"EnemyDebris", "data\\EnemieMechDebris_001", 100, 0.05f, 1.2f, 1.2f, 0.0f, 0.15f, 0.02f, DEBRIS_COLOR,
     DEBRIS_VELOCITY, DEBRIS_RATE, ONE, DEBRIS_VISIBILITY},
    {"EnemySparks", "data\\CentralSpark_02", 100, 0.005f, 2.0f, 1.0f, 0.5f, 0.1f, 0.0f, ENEMY_SPARKS_COLOR, ONE,
     ENEMY_SPARKS_RATE, ONE, ENEMY_SPARKS_VISIBILITY},
};

// Columns are matched by position alone, and the four curves after the colour have the same key
// type, so swapping two of them still compiles. End marker and life are equal in each row except
// FighterSparks, whose 0.067 life is about a tenth of its 0.65 end marker.
constexpr TExplosionEmitterRow FIGHTER_EMITTERS[] = {
    {"FighterRippleSmall", "data\\RippleExplosion_001", 1, 0.22f, 0.7f, 0.7f, 0.0f, 0.0f, 0.0f, FIGHTER_RIPPLE_COLOR,
     ONE, ONE, RIPPLE_GROWTH, FADE_IN_BY_ONE_FIFTH},
    {"FighterRippleMedium", "data\\RippleExplosion_001", 1, 0.25f, 4.0f, 4.0f, 0.0f, 0.0f, 0.0f,
     FIGHTER_RIPPLE_COLOR, ONE, ONE, MEDIUM_RIPPLE_GROWTH, FADE_IN_BY_ONE_FIFTH},
    {"FighterRippleLarge", "data\\RippleExplosion_001", 1, 0.9f, 5.0f, 5.0f, 0.0f, 0.0f, 0.0f, FIGHTER_RIPPLE_COLOR,
     ONE, ONE, LARGE_RIPPLE_GROWTH, FADE_IN_BY_ONE_FIFTH},
    {"FighterStreaks", "data\\Streaks_02", 1, 0.45f, 3.5f, 3.5f, 0.0f, 0.0f, 0.0f, STREAKS_COLOR, ONE, STREAKS_RATE,
     STREAKS_SIZE, ONE},
    {"FighterFlameburst", "data\\Flameburst_02", 500, 0.22f, 3.0f, 3.0f, 0.0f, 0.18f, 0.03f, FLAMEBURST_COLOR,
     FLAMEBURST_VELOCITY, FLAMEBURST_RATE, ONE, FLAMEBURST_VISIBILITY},
    {"FighterSparks", "data\\CentralSpark_02", 100, 0.03f, 0.65f, 0.067f, 0.0f, 0.5f, 0.0f, FIGHTER_SPARKS_COLOR, ONE,
     FIGHTER_SPARKS_RATE, ONE, ONE},
    {"FighterClouds", "data\\Clouds_02", 500, 0.25f, 3.2f, 3.2f, 0.0f, 0.06f, 0.005f, CLOUDS_COLOR, ONE, CLOUDS_RATE,
     CLOUDS_SIZE, CLOUDS_VISIBILITY},
    {"FighterSparkles", "data\\prt_expl_sparkles", 500, 0.25f, 3.5f, 3.5f, 0.0f, 0.085f, 0.03f, SPARKLES_COLOR,
     SPARKLES_VELOCITY, SPARKLES_RATE, ONE, SPARKLES_VISIBILITY},
};

} // namespace

// The span points into a constant with static storage, so callers may keep it, and it takes its
// length from the array: a new row needs no change here.
std::span<const TExplosionEmitterRow> GetEnemyExplosionEmitters() { return ENEMY_EMITTERS; }

std::span<const TExplosionEmitterRow> GetFighterExplosionEmitters() { return FIGHTER_EMITTERS; }
