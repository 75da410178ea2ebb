// The quiet language panel: it opens on the stored language, and a new choice
// changes the texts' language and clears the remembered album category
// without reloading the scene.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "state/MPlayerPrefs.h"
#include "support/PanelFixture.h"
#include "ui/LanguagePanel.h"
#include "ui/Panel.h"
#include "ui/PanelManager.h"

namespace {

using state::MPlayerPrefs;

class LanguagePanelTest : public testsupport::PanelTest {};

TEST_F(LanguagePanelTest, AChoiceChangesTheLanguageInPlace) {
    MPlayerPrefs::SetLanguage("Czech");
    MPlayerPrefs::SetString("TheLastestCategory", "Pet");
    ui::AddPanelManager(*canvas);
    engine::Node* n = ui::BuildQuietLanguagePanel(*canvas, 0);
    auto* panel = ui::LanguagePanel::single;
    ASSERT_NE(panel, nullptr);
    ui::PanelManager::single->OpenPanel(n->GetComponent<ui::Panel>(), 0.3f);
    Run(1);
    std::string on;
    for (engine::Toggle* t : panel->langs)
        if (t->isOn()) on = t->node()->name;
    EXPECT_EQ(on, "Czech");
    EXPECT_NEAR(panel->content->normalizedPosition().y, 1 - 13 / 23.f, 0.01f);
    // The labels are the scene's: the languages' own names.
    EXPECT_EQ(n->Find("List/Content/German/Label")->GetComponent<engine::Text>()->text, "Deutsch");

    Tap(n->Find("List/Content/Arabic"));
    Tap(n->Find("OK"));
    Run(0.5);
    EXPECT_EQ(MPlayerPrefs::GetLanguage(), "Arabic");
    EXPECT_TRUE(MPlayerPrefs::HasKey("TheLastestCategory"));
    EXPECT_EQ(MPlayerPrefs::GetString("TheLastestCategory"), "");
    EXPECT_EQ(ui::LanguagePanel::single, panel) << "the scene was reloaded";

    // The stored language again only closes the panel.
    Tap(n->Find("OK"));
    Run(1);
    EXPECT_FALSE(n->activeSelf());
    EXPECT_EQ(MPlayerPrefs::GetLanguage(), "Arabic");
}

}  // namespace
