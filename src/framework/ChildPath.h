#pragma once

#include <string>

#include "platform/core/GameObject.h"

/// The object at a '/'-separated path of child names below `root` ("Window/MusicSlider"), or
/// nullptr when a step names nothing. An empty path is `root` itself.
inline engine::GameObject* FindChildPath(engine::GameObject& root, const std::string& path) {
    engine::GameObject* o = &root;
    std::size_t begin = 0;
    while (o && begin < path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        o = o->FindChild(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return o;
}
