/*
 * Turns a region status into its text, with "Unknown" for values outside the enum.
 */
#include "ads/EEARegionStatus.h"

std::string_view ToString(EEARegionStatus v) {
    switch (v) {
        case EEARegionStatus::Unknown: return "Unknown";
        case EEARegionStatus::InEEA: return "InEEA";
        case EEARegionStatus::NotInEEA: return "NotInEEA";
    }
    return "Unknown";
}
