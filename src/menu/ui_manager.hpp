#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/armoury_catalogue.hpp"
#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "state/project_page.hpp"

namespace kw::engine {
class Button;
class GameObject;
class Text;
}  // namespace kw::engine

namespace kw::menu {

class Notice;

// The menu controller (scene type "UIManager"): switches the menu's panels from the buttons,
// shows the balances and medic kits, keeps the level buttons in step with "levels", starts a
// mission, holds the sound switch, the difficulty and the links out of the game, and runs the
// armoury and the medic shop. Handlers that serve several buttons take the button's argument
// and ignore values they do not know. Times are seconds of game time.
class UIManager : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    // By index: 0 main menu, 1 armoury, 2 mission choice, 3 and 4 the level pages, 5 and 6
    // further level panels, 7 unused, 8 quit confirmation, 9 loading screen, 10 settings,
    // 11 medic shop, 12 and 13 the main-menu overlays, 14 daily reward.
    std::vector<ObjectRef> Panels;
    // The armoury's sniper rifle list [0] and sub-machine gun list [1].
    std::vector<ObjectRef> GunsView;
    TextRef TotalScore;  // cash labels
    TextRef TotalGold;   // gold labels
    TextRef TotalScore1;
    TextRef TotalGold1;
    TextRef TotalScore2;
    TextRef TotalGold2;
    // Locked and unlocked markers, in pairs: "Awm", "P88", "Heavy".
    std::vector<ObjectRef> SniperLock;
    // Pairs for "m4a1", "ShotGun", "AK47"; element 6 is the low-balance notice.
    std::vector<ObjectRef> SMGLock;
    // Shown while sound plays [0] and while it is muted [1].
    std::vector<ObjectRef> SoundBtn;
    // Element j is the button of level j + 1.
    std::vector<engine::Ref<engine::Button>> LevelsBtn;
    TextRef MedicText;
    // Sound name of the click, played on this object's AudioSource.
    std::string Btn_Click;
    // Where the links out of the game go (http or https); on the desktop the store page and the
    // developer page are both the project's page.
    std::string storeUrl{state::kProjectPage};
    std::string developerUrl{state::kProjectPage};
    std::string privacyUrl{state::kPrivacyPage};
    // Tells the player what the links out of the game did.
    engine::Ref<Notice> notice;

    void btnclick();
    // "Mission", "Weapon", "share", "more"; "rateUs" and "Quit" do nothing. Sharing and the
    // links out put up a notice saying what became of them.
    void Menubtnz(const std::string& btn);
    // "back", "back1", "back2", "Yes" (quits), "No".
    void Back(const std::string& btn);
    // "Mission1", "Mission2" open a level page; "Mission3" starts the wave mode.
    void Mission(const std::string& btn);
    // Chooses mission btn: loading screen, the mission 5 s later.
    void level(int btn);
    // Loads the mission scene unless levelnum is above the highest level.
    void loading();
    void quitbtn();
    // "Soundon" mutes, "Soundoff" plays; the choice is stored.
    void sound(const std::string& btn);
    void Easy();
    void Medium();
    void Hard();
    void SettingBtn();
    void closeBtn();
    void DailyRewardBtn();
    void privacy();
    void rateus();

    // The armoury: "Smg" or "Sniper" list.
    void gunsView(const std::string& btn);
    // Stores the weapon's code; "Next" goes on to the mission choice instead.
    void SmgEquip(const std::string& SMG);
    void SniperEquip(const std::string& Sniper);
    // Buys a weapon with the currency of the argument ("m4a1Cash", "AwmGold", ...), or shows the
    // low-balance notice for 1 s when the balance is below the price.
    void SMGUnlock(const std::string& btn);
    void SniperUnlock(const std::string& btn);
    void CloseLowCash();
    void MedicBtn();
    // Medic pack 1, 2 or 3, bought only with a balance strictly greater than its price.
    void GetMedicBtnCash(int btn);
    void GetMedicBtnGold(int btn);
    // "cash" or "gold": asks the ad manager for a rewarded video paying that currency.
    void freecash(const std::string& btn);

    // Registers the scene type "UIManager": its fields and methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;

private:
    void request_achievements();
    void set_up_sound();
    void show_markers();
    void write_balances();
    void refresh_levels();
    void unlock(Family family, const std::string& btn);
    void buy_medic(int btn, bool gold);
    void set_sound_switch(bool playing);
    // Hands `url` to the browser and tells the player.
    void open_page(const std::string& url);
    // What the player calls the page at `url`: "the game's page", ...
    std::string page_name(const std::string& url) const;
    void tell(std::string text);
    void set_panels(std::initializer_list<std::size_t> indices, bool active);
    bool panel_shown(std::size_t index) const;
    ObjectRef marker(Family family, int index) const;
    // The three labels of cash or of gold.
    void write_currency(bool gold, std::int64_t value);
    // Activates or deactivates the object, if it is set and still exists.
    static void show(const ObjectRef& object, bool active);
};

}  // namespace kw::menu
