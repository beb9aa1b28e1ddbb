#pragma once
#include <string>

struct WeaponDefinition;

// Up to count (1 or 2) comma-separated decimals of a weapon key ("12,4"), read as the C
// conversions read them; returns how many leading values were taken. A value that is not a
// number or lies beyond kMaxTableNumber stops the reading, so no table feeds nan or a huge
// number to a weapon.
constexpr float kMaxTableNumber = 1000000.0f;
int TableNumbers(const WeaponDefinition& definition, const std::string& key, float* values, int count);
