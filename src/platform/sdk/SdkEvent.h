#pragma once

#include "platform/ui/UiEvent.h"

namespace engine::sdk {

/// A vendor SDK's callback (an ad loaded, a reward earned) with listeners identified by a
/// caller-owned id; the same listener list as widget notifications, so a listener may remove
/// itself while it runs. Remove with RemoveListener(id) what was added with that id.
template <class... Args>
using SdkEvent = UiEvent<Args...>;

}  // namespace engine::sdk
