// The older names of the tools' Gregorian time (GregorianTime.h), for the files that have
// not moved over to them yet.
#pragma once

#include "common/GregorianTime.h"

using CivilTime = GregorianTime;

inline int64_t daysFromCivil(int year, int month, int day) { return daysFromGregorian(year, month, day); }
inline CivilTime civilFromDays(int64_t days) { return gregorianFromDays(days); }
inline CivilTime civilFromHundredths(int64_t hundredths) { return gregorianFromHundredths(hundredths); }
inline int64_t hundredthsFromCivil(const CivilTime& time) { return hundredthsFromGregorian(time); }
inline bool isValidDate(int year, int month, int day) { return isGregorianDate(year, month, day); }
