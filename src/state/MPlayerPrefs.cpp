/*
 * Forwards each call to the engine's default preference store and keeps no state of its own.
 * Reading a missing number gives 0 and a missing string gives "", so HasKey is needed to tell an
 * unset key from one stored with that value.
 */
#include "state/MPlayerPrefs.h"

#include "engine/PreferenceStore.h"

namespace state {

namespace {
engine::PreferenceStore& Store() { return engine::PreferenceStore::Default(); }
}  // namespace

bool MPlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
int MPlayerPrefs::GetInt(const std::string& key) { return Store().GetInt(key, 0); }
void MPlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
float MPlayerPrefs::GetFloat(const std::string& key) { return Store().GetFloat(key, 0.f); }
void MPlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
std::string MPlayerPrefs::GetString(const std::string& key) { return Store().GetString(key, ""); }
void MPlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void MPlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
// Flags share their keys with the integers: after SetBool(key, true), GetInt(key) gives 1.
void MPlayerPrefs::SetBool(const std::string& key, bool flag) { Store().SetInt(key, flag ? 1 : 0); }
bool MPlayerPrefs::GetBool(const std::string& key) { return Store().HasKey(key) && Store().GetInt(key, 0) == 1; }
void MPlayerPrefs::SetLanguage(const std::string& value) { Store().SetString("Language", value); }
std::string MPlayerPrefs::GetLanguage() { return Store().GetString("Language", ""); }

}  // namespace state
