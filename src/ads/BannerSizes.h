#pragma once

/// Banner formats of the mediation SDK, as the ad layer's settings name them. A stored value
/// outside the four is possible (settings are data) and reads as SMART.
enum class BannerSizes { LARGE = 0, RECTANGLE = 1, BANNER = 2, SMART = 3 };
