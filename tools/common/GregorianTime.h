// Proleptic Gregorian dates and UTC times of day, as catalogues give them, for the tools.
// The viewer's CalendarDate counts 365 days a year with no leap days; the two calendars
// differ on purpose and are not to be merged.
#pragma once

#include <cstdint>

#include "format/InputFormats.h"
#include "format/QuakeLine.h"

// Every tool counts time in hundredths of a second since 1970 (hundredthsPerDay a day).

// A UTC instant split the way the viewer's earthquake lines carry it, the fields of the
// quake line itself (a leap second is folded into second 59).
using GregorianTime = QuakeLineTime;

// Days from 1970-01-01 to the given Gregorian date (negative before it).
int64_t daysFromGregorian(int year, int month, int day);

// The Gregorian date of a day count from 1970-01-01; hour and below are 0.
GregorianTime gregorianFromDays(int64_t days);

// Splits hundredths of a second since 1970-01-01T00:00:00Z into date and time.
GregorianTime gregorianFromHundredths(int64_t hundredths);

// Hundredths of a second since the epoch for a date and time of day.
int64_t hundredthsFromGregorian(const GregorianTime& time);

// Writes "HHMMSS.hh" and a terminating zero into text (10 characters).
void formatClock(const GregorianTime& time, char text[10]);

// True when the year, month and day name a real Gregorian date.
bool isGregorianDate(int year, int month, int day);
