#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Named recipes of one kind (sounds, sprites, meshes, poses): the engine keeps the mechanism and
/// looks recipes up by name; a game registers its own at start-up, as it registers its components.
template <class Recipe> class RecipeBook {
  public:
    /// Adds (or replaces) the recipe of that name.
    void Register(const std::string& name, Recipe recipe) { m_Recipes[name] = std::move(recipe); }
    /// The recipe of that name, or null.
    const Recipe* Find(const std::string& name) const {
        auto it = m_Recipes.find(name);
        return it == m_Recipes.end() ? nullptr : &it->second;
    }
    /// Every registered name, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        names.reserve(m_Recipes.size());
        for (const auto& entry : m_Recipes)
            names.push_back(entry.first);
        return names;
    }

  private:
    std::map<std::string, Recipe> m_Recipes;
};

} // namespace engine
