#pragma once
// The 32 object layers by name, and masks over them for queries.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int Everything = -1;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    static int GetMask(std::initializer_list<std::string_view> names);
    // Every named layer as "Name (n)", comma separated, for messages about a layer name.
    static std::string DeclaredNames();
};

}  // namespace engine
