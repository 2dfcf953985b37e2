#include "game/Runner/SaveManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/QualitySettings.h"
#include "game/Core/Utils/PlayerPrefsUtils.h"
#include "game/Runner/ISavedSettings.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace RizevOderer::Runner {

engine::Ref<SaveManager> SaveManager::s_Instance;

bool SaveManager::FirstReport(const char* key, const std::string& value) const {
    // Values are read afresh at every use (the bank at start and again when it changes): one line per value.
    auto [it, added] = m_Reported.try_emplace(key, value);
    if (!added && it->second == value) return false;
    it->second = value;
    return true;
}

int SaveManager::StoredCount(const char* key) const {
    int value = engine::PlayerPrefs::GetInt(key, 0);
    if (value >= 0) return value;
    if (FirstReport(key, std::to_string(value)))
        engine::Log::Error(std::string("preference '") + key + "' holds " + std::to_string(value) +
                           ", which cannot be a count; read as 0");
    return 0;
}

int SaveManager::AddedCount(int total, int count) {
    constexpr int k_Max = std::numeric_limits<int>::max();
    return count > 0 && total > k_Max - count ? k_Max : total + count;
}

float SaveManager::AddedXp(float total, float xp) { return std::min(total + xp, FLT_MAX); }

void SaveManager::AddToBank(std::optional<int> gold, float xp, std::function<void(const BankChange&)> onBanked) {
    if (!m_Pending) m_Pending.emplace();
    if (gold) m_Pending->gold = AddedCount(m_Pending->gold.value_or(0), *gold);
    m_Pending->xp = AddedXp(m_Pending->xp, xp);
    if (onBanked) m_Pending->onBanked.push_back(std::move(onBanked));
}

SaveManager::BankChange SaveManager::CommitBank(std::optional<int> levelProgress) {
    BankChange change;
    std::optional<PendingBank> pending = std::move(m_Pending);
    m_Pending.reset();
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store || (!pending && !levelProgress)) return change;
    change.stored = store->Transact([&] {
        change.goldBefore = change.gold = Currency();
        change.xpBefore = change.xp = XP();
        if (pending && pending->gold) {
            change.gold = AddedCount(change.goldBefore, *pending->gold);
            SetCurrency(change.gold);
        }
        if (pending) {
            change.xp = AddedXp(change.xpBefore, pending->xp);
            SetXP(change.xp);
        }
        if (levelProgress) SetLevelProgress(*levelProgress);
    });
    if (pending)
        for (auto& banked : pending->onBanked)
            banked(change);
    return change;
}

Wardrobe SaveManager::LoadWardrobe() { return Core::PlayerPrefsUtils::Read<Wardrobe>(k_Wardrobe); }

SaveManager::Purchase SaveManager::Buy(const ShopItem& item) {
    Purchase purchase;
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    if (!store) return purchase;
    if (item.m_Id.empty() || item.m_Price < 0) {
        engine::Log::Error("SaveManager: shop item '" + item.m_Id + "' priced " + std::to_string(item.m_Price) +
                           " cannot be sold; nothing is bought");
        purchase.gold = Currency();
        return purchase;
    }
    Purchase::Result result = Purchase::Result::Failed;
    store->Transact([&] {
        // Read inside the transaction: another copy of the game may have banked or spent meanwhile.
        purchase.gold = Currency();
        Wardrobe wardrobe = LoadWardrobe();
        if (!wardrobe.Owns(item.m_Id)) {
            if (purchase.gold < item.m_Price) {
                result = Purchase::Result::TooDear;
                return;
            }
            purchase.gold -= item.m_Price;
            SetCurrency(purchase.gold);
            wardrobe.Owned.push_back(item.m_Id);
            result = Purchase::Result::Bought;
        } else {
            result = Purchase::Result::Worn;
        }
        (item.m_Kind == ShopItemKind::Cannon ? wardrobe.Cannon : wardrobe.Outfit) = item.m_Id;
        Core::PlayerPrefsUtils::Write(k_Wardrobe, wardrobe);
    });
    // What is stored decides: a transaction that failed was rolled back (the bank and the wardrobe as they
    // were), and a store kept in memory holds its changes until the run ends.
    const Wardrobe after = LoadWardrobe();
    const std::string& worn = item.m_Kind == ShopItemKind::Cannon ? after.Cannon : after.Outfit;
    if (result != Purchase::Result::TooDear && !(after.Owns(item.m_Id) && worn == item.m_Id))
        result = Purchase::Result::Failed;
    purchase.result = result;
    purchase.gold = Currency();
    return purchase;
}

void SaveManager::Awake() { s_Instance = this; }

void SaveManager::OnDestroy() {
    // A level banked without a flow to store its progress (or one cut short) still keeps its gold and XP.
    if (m_Pending) CommitBank();
    // Services on objects that outlive this one store their settings now, while they still can; those
    // destroyed with it have already done so when they were disabled.
    if (engine::World* world = engine::World::Current())
        for (ISavedSettings* saver : world->FindObjectsOfType<ISavedSettings>())
            if (auto* c = dynamic_cast<engine::Component*>(saver); c && c->isActiveAndEnabled())
                saver->SaveSettings(*this);
    if (s_Instance.Get() == this) s_Instance = nullptr;
}

int SaveManager::LevelProgress() const { return StoredCount(k_LevelProgress); }
void SaveManager::SetLevelProgress(int levelProgress) { engine::PlayerPrefs::SetInt(k_LevelProgress, levelProgress); }
int SaveManager::Currency() const { return StoredCount(k_Currency); }
void SaveManager::SetCurrency(int currency) { engine::PlayerPrefs::SetInt(k_Currency, currency); }

float SaveManager::XP() const {
    float xp = engine::PlayerPrefs::GetFloat(k_Xp, 0.0f);
    if (std::isfinite(xp) && xp >= 0.0f) return xp;
    if (FirstReport(k_Xp, std::to_string(xp)))
        engine::Log::Error(std::string("preference '") + k_Xp + "' holds " + std::to_string(xp) +
                           ", which cannot be XP; read as 0");
    return 0.0f;
}

void SaveManager::SetXP(float xp) {
    if (!std::isfinite(xp)) {
        engine::Log::Error(std::string("preference '") + k_Xp + "' kept as stored: refused to store " +
                           std::to_string(xp));
        return;
    }
    engine::PlayerPrefs::SetFloat(k_Xp, xp);
}

bool SaveManager::IsQualityLevelSaved() const {
    // A row that does not read as a level counts as none: the default level is used, and stored over it.
    engine::PreferenceStore* store = engine::PreferenceStore::Current();
    return store && store->GetInt(k_QualityLevel).has_value();
}

int SaveManager::QualityLevel() const {
    int level = engine::PlayerPrefs::GetInt(k_QualityLevel, 0);
    int last = engine::QualitySettings::count() - 1;
    if (level >= 0 && level <= last) return level;
    int clamped = std::clamp(level, 0, last);
    engine::Log::Error(std::string("preference '") + k_QualityLevel + "' holds " + std::to_string(level) +
                       ", beyond the quality levels 0.." + std::to_string(last) + "; read as " +
                       std::to_string(clamped));
    return clamped;
}

void SaveManager::SetQualityLevel(int qualityLevel) { engine::PlayerPrefs::SetInt(k_QualityLevel, qualityLevel); }

Core::AudioSettings SaveManager::LoadAudioSettings() const {
    return Core::PlayerPrefsUtils::Read<Core::AudioSettings>(k_AudioSettings);
}

void SaveManager::SaveAudioSettings(const Core::AudioSettings& audioSettings) {
    Core::PlayerPrefsUtils::Write(k_AudioSettings, audioSettings);
}

} // namespace RizevOderer::Runner
