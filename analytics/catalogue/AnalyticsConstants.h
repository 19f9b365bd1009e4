/*
 * Supplies the text keys through which callers reach the two catalogues: an EventId_ text goes to
 * AnalyticsEventData::SendEvent, which looks it up in its index, and a MeasureId_ text goes to the
 * setters and getters of AnalyticsParameterData. The type has no state or code of its own; its
 * members are compile-time pointers to literals, so they can be read before a catalogue is loaded.
 * A key takes effect only if the loaded catalogue text declares the same identifier. Set an
 * event's parameters first and send it afterwards, because sending captures their values.
 */
#pragma once

namespace Quellmoor::Services::Analytics
{
// The identifiers in which the game, the shell and the session events name catalogue events and
// parameters (keys into the catalogues, not the names the providers receive), the progress channel
// value and two user property names. Identifiers compare by ordinal, case-sensitive equality.
struct AnalyticsConstants
{
    // Event keys. Changing a value here without the same edit in the catalogue text makes
    // SendEvent return false for it, and that return is the only sign, since nothing is logged on
    // that path. Renaming just the constant leaves the lookup as it was.
    static constexpr const char* kEventId_SessionStart = "EventId_SessionStart";
    static constexpr const char* kEventId_TOSShown = "EventId_TOSShown";
    static constexpr const char* kEventId_TOSViewed = "EventId_TOSViewed";
    static constexpr const char* kEventId_TOSResponded = "EventId_TOSResponded";
    static constexpr const char* kEventId_HomeScreen = "EventId_HomeScreen";
    static constexpr const char* kEventId_CoreStarted = "EventId_CoreStarted";
    // Parameter values are stored per identifier, not per event. If the catalogue lists
    // MeasureId_AVERAGE_FPS under both FPS events, a value set for EventId_FPSHome is still in the
    // store when EventId_FPSCore is sent, unless it is set again in between.
    static constexpr const char* kEventId_FPSHome = "EventId_FPSHome";
    static constexpr const char* kEventId_FPSCore = "EventId_FPSCore";
    static constexpr const char* kEventId_CoreFinished = "EventId_CoreFinished";
    static constexpr const char* kEventId_AdViewed = "EventId_AdViewed";
    static constexpr const char* kEventId_AdClosed = "EventId_AdClosed";
    static constexpr const char* kEventId_AdShow = "EventId_AdShow";
    static constexpr const char* kEventId_AdRequest = "EventId_AdRequest";
    // The plural Ads is part of the key, unlike the singular Ad of its neighbours.
    static constexpr const char* kEventId_AdsNotAvailable = "EventId_AdsNotAvailable";
    static constexpr const char* kEventId_ClientDevice = "EventId_ClientDevice";
    static constexpr const char* kEventId_PlayerProgression = "EventId_PlayerProgression";
    static constexpr const char* kEventId_KQPopup = "EventId_KQPopup";
    static constexpr const char* kEventId_FoodUnlocked = "EventId_FoodUnlocked";
    static constexpr const char* kEventId_FtueStep = "EventId_FtueStep";
    static constexpr const char* kEventId_LevelUp = "EventId_LevelUp";
    static constexpr const char* kEventId_Prestige = "EventId_Prestige";
    static constexpr const char* kEventId_GameSuspended = "EventId_GameSuspended";
    static constexpr const char* kEventId_GameEnded = "EventId_GameEnded";
    static constexpr const char* kEventId_GameStarted = "EventId_GameStarted";
    static constexpr const char* kEventId_GameRestarted = "EventId_GameRestarted";
    static constexpr const char* kEventId_LocalNotificationSelect = "EventId_LocalNotificationSelect";
    static constexpr const char* kEventId_Hit = "EventId_Hit";
    // The value is written Ui where the constant's name has UI. The catalogue must declare
    // EventId_UiInteraction; a text copied from the constant's name would not be found.
    static constexpr const char* kEventId_UIInteraction = "EventId_UiInteraction";

    // Parameter keys. A parameter's type comes from its catalogue entry, not from here, and a
    // setter of another type returns false and stores nothing. If MeasureId_AD_ECPM is declared as
    // a float, for example, SetFloatParameter stores the number while SetIntegerParameter refuses
    // it.
    static constexpr const char* kMeasureId_AD_PROVIDER = "MeasureId_AD_PROVIDER";
    // MeasureId_AD_PROVIDER is also the beginning of this key, but lookups compare the whole text,
    // so the two stay separate parameters.
    static constexpr const char* kMeasureId_AD_PROVIDER_VERSION = "MeasureId_AD_PROVIDER_VERSION";
    static constexpr const char* kMeasureId_AD_SDK_VERSION = "MeasureId_AD_SDK_VERSION";
    static constexpr const char* kMeasureId_CLIENT_VERSION = "MeasureId_CLIENT_VERSION";
    static constexpr const char* kMeasureId_CLIENT_BUILD_NUMBER = "MeasureId_CLIENT_BUILD_NUMBER";
    static constexpr const char* kMeasureId_DEVICE_NAME = "MeasureId_DEVICE_NAME";
    static constexpr const char* kMeasureId_DEVICE_TYPE = "MeasureId_DEVICE_TYPE";
    static constexpr const char* kMeasureId_HARDWARE_VERSION = "MeasureId_HARDWARE_VERSION";
    static constexpr const char* kMeasureId_ONLINE = "MeasureId_ONLINE";
    static constexpr const char* kMeasureId_OPERATING_SYSTEM = "MeasureId_OPERATING_SYSTEM";
    static constexpr const char* kMeasureId_OPERATING_SYSTEM_VERSION = "MeasureId_OPERATING_SYSTEM_VERSION";
    static constexpr const char* kMeasureId_USER_LANGUAGE = "MeasureId_USER_LANGUAGE";
    static constexpr const char* kMeasureId_UI_SCENE = "MeasureId_UI_SCENE";
    static constexpr const char* kMeasureId_SERVER_DATA_VERSION_NUMBER = "MeasureId_SERVER_DATA_VERSION_NUMBER";
    static constexpr const char* kMeasureId_UI_ACTION = "MeasureId_UI_ACTION";
    static constexpr const char* kMeasureId_UI_LOCATION = "MeasureId_UI_LOCATION";
    static constexpr const char* kMeasureId_UI_NAME = "MeasureId_UI_NAME";
    static constexpr const char* kMeasureId_UI_SCREEN = "MeasureId_UI_SCREEN";
    static constexpr const char* kMeasureId_UI_TYPE = "MeasureId_UI_TYPE";
    static constexpr const char* kMeasureId_AD_STATUS = "MeasureId_AD_STATUS";
    static constexpr const char* kMeasureId_AD_TYPE = "MeasureId_AD_TYPE";
    static constexpr const char* kMeasureId_AD_POINT = "MeasureId_AD_POINT";
    static constexpr const char* kMeasureId_AD_CLICKED = "MeasureId_AD_CLICKED";
    static constexpr const char* kMeasureId_AD_ECPM = "MeasureId_AD_ECPM";
    static constexpr const char* kMeasureId_AD_LEFT_APPLICATION = "MeasureId_AD_LEFT_APPLICATION";
    static constexpr const char* kMeasureId_AD_DOUBLER = "MeasureId_AD_DOUBLER";
    static constexpr const char* kMeasureId_AD_FORMAT = "MeasureId_AD_FORMAT";
    static constexpr const char* kMeasureId_AD_LOCATION = "MeasureId_AD_LOCATION";
    static constexpr const char* kMeasureId_AD_PROVIDER_ERROR = "MeasureId_AD_PROVIDER_ERROR";
    // The store keeps a number as it is given and converts no units, so the unit the caller uses
    // is the one that is read back.
    static constexpr const char* kMeasureId_AD_REQUEST_TIME_MS = "MeasureId_AD_REQUEST_TIME_MS";
    static constexpr const char* kMeasureId_AD_WATERFALL_INDEX = "MeasureId_AD_WATERFALL_INDEX";
    // A parameter declared as a boolean reads false from Load until its first set. False can
    // therefore mean either a real answer or a value nobody has set yet.
    static constexpr const char* kMeasureId_REWARDED_AD_AVAILABLE = "MeasureId_REWARDED_AD_AVAILABLE";
    static constexpr const char* kMeasureId_SESSION_STATE = "MeasureId_SESSION_STATE";
    static constexpr const char* kMeasureId_SESSION_ID = "MeasureId_SESSION_ID";
    // A declared integer starts at 0, while GetIntegerParameter gives -1 for an identifier with no
    // integer slot. Unless the on-the-fly getter answers, 0 may thus mean not set yet and -1 not
    // declared as an integer.
    static constexpr const char* kMeasureId_SESSION_LENGTH = "MeasureId_SESSION_LENGTH";
    static constexpr const char* kMeasureId_LAST_SESSION_TIMESTAMP = "MeasureId_LAST_SESSION_TIMESTAMP";
    static constexpr const char* kMeasureId_TOS_TERMS_RESPONSE_CHOICE = "MeasureId_TOS_TERMS_RESPONSE_CHOICE";
    static constexpr const char* kMeasureId_AVERAGE_FPS = "MeasureId_AVERAGE_FPS";
    static constexpr const char* kMeasureId_RESOLUTION = "MeasureId_RESOLUTION";
    // This key selects the parameter; kProgressChannel_LEVEL below is a text to store under it.
    static constexpr const char* kMeasureId_PROGRESS_CHANNEL = "MeasureId_PROGRESS_CHANNEL";
    static constexpr const char* kMeasureId_PROGRESS_VALUE = "MeasureId_PROGRESS_VALUE";
    static constexpr const char* kMeasureId_PROGRESS_STEP_NAME = "MeasureId_PROGRESS_STEP_NAME";
    static constexpr const char* kMeasureId_PROGRESS_STEP_ORDER = "MeasureId_PROGRESS_STEP_ORDER";
    static constexpr const char* kMeasureId_OFFER_NAME = "MeasureId_OFFER_NAME";
    static constexpr const char* kMeasureId_OFFER_STATUS = "MeasureId_OFFER_STATUS";
    static constexpr const char* kMeasureId_TRANSACTION_ID = "MeasureId_TRANSACTION_ID";
    // The numbered keys are independent parameters counted from 1, so a zero-based index 0 belongs
    // to OPTION_1. A caller that fills only two of the three leaves the third with the value of an
    // earlier event, so unused numbers need setting too. The same holds for the COST keys.
    static constexpr const char* kMeasureId_OPTION_1 = "MeasureId_OPTION_1";
    static constexpr const char* kMeasureId_OPTION_2 = "MeasureId_OPTION_2";
    static constexpr const char* kMeasureId_OPTION_3 = "MeasureId_OPTION_3";
    static constexpr const char* kMeasureId_COST_1 = "MeasureId_COST_1";
    static constexpr const char* kMeasureId_COST_2 = "MeasureId_COST_2";
    static constexpr const char* kMeasureId_COST_3 = "MeasureId_COST_3";
    static constexpr const char* kMeasureId_CHOICE = "MeasureId_CHOICE";
    static constexpr const char* kMeasureId_SHORTFALL = "MeasureId_SHORTFALL";
    static constexpr const char* kMeasureId_INVENTORY_VC_COINS = "MeasureId_INVENTORY_VC_COINS";
    static constexpr const char* kMeasureId_LEVEL = "MeasureId_LEVEL";
    static constexpr const char* kMeasureId_LEVEL_NAME = "MeasureId_LEVEL_NAME";
    static constexpr const char* kMeasureId_EXP = "MeasureId_EXP";
    static constexpr const char* kMeasureId_PRESTIGE_COUNT = "MeasureId_PRESTIGE_COUNT";
    static constexpr const char* kMeasureId_EARN_RATE = "MeasureId_EARN_RATE";
    // The integer setter takes a signed 32-bit number, so an amount declared as an integer ends at
    // 2147483647. A float slot reaches further but holds every whole number exactly only up to
    // 16777216.
    static constexpr const char* kMeasureId_GOLD_EARNED = "MeasureId_GOLD_EARNED";
    static constexpr const char* kMeasureId_GOLD_SPENT = "MeasureId_GOLD_SPENT";
    static constexpr const char* kMeasureId_FOOD_UNLOCKED_NAME = "MeasureId_FOOD_UNLOCKED_NAME";
    static constexpr const char* kMeasureId_UNLOCK_INDEX = "MeasureId_UNLOCK_INDEX";
    static constexpr const char* kMeasureId_BETTER_DISHES = "MeasureId_BETTER_DISHES";
    static constexpr const char* kMeasureId_FASTER_DISHES = "MeasureId_FASTER_DISHES";
    static constexpr const char* kMeasureId_MORE_SURPRISES = "MeasureId_MORE_SURPRISES";
    static constexpr const char* kMeasureId_DOUBLE_IT = "MeasureId_DOUBLE_IT";
    static constexpr const char* kMeasureId_FTUE_NAME = "MeasureId_FTUE_NAME";
    // The parameter key is in capitals with an underscore, the event key EventId_FtueStep is not;
    // neither spelling finds the other.
    static constexpr const char* kMeasureId_FTUE_STEP = "MeasureId_FTUE_STEP";
    static constexpr const char* kMeasureId_MUSIC_ON = "MeasureId_MUSIC_ON";
    static constexpr const char* kMeasureId_SFX_ON = "MeasureId_SFX_ON";
    static constexpr const char* kMeasureId_NATIVE_PERMISSION_POPUP = "MeasureId_NATIVE_PERMISSION_POPUP";
    static constexpr const char* kMeasureId_NATIVE_PERMISSION_POPUP_CHOICE = "MeasureId_NATIVE_PERMISSION_POPUP_CHOICE";
    static constexpr const char* kMeasureId_NOTIFICATION_TYPE = "MeasureId_NOTIFICATION_TYPE";
    static constexpr const char* kMeasureId_NOTIFICATION_ID = "MeasureId_NOTIFICATION_ID";
    static constexpr const char* kMeasureId_NOTIFICATION_NAME = "MeasureId_NOTIFICATION_NAME";
    static constexpr const char* kMeasureId_NOTIFICATION_ALERT_ACTION = "MeasureId_NOTIFICATION_ALERT_ACTION";
    static constexpr const char* kMeasureId_VIRTUAL_CURRENCY_TRANSACTION_SOURCE =
        "MeasureId_VIRTUAL_CURRENCY_TRANSACTION_SOURCE";
    static constexpr const char* kMeasureId_VIRTUAL_CURRENCY_TRANSACTION_ID =
        "MeasureId_VIRTUAL_CURRENCY_TRANSACTION_ID";
    static constexpr const char* kMeasureId_VIRTUAL_CURRENCY_TRANSACTION_CURRENCY_TYPE =
        "MeasureId_VIRTUAL_CURRENCY_TRANSACTION_CURRENCY_TYPE";
    static constexpr const char* kMeasureId_VIRTUAL_CURRENCY_TRANSACTION_AMOUNT =
        "MeasureId_VIRTUAL_CURRENCY_TRANSACTION_AMOUNT";
    // RECEIVEDITEM has no underscore inside it, and the catalogue entry must be spelled the same
    // way.
    static constexpr const char* kMeasureId_VIRTUAL_CURRENCY_TRANSACTION_RECEIVEDITEM_ID =
        "MeasureId_VIRTUAL_CURRENCY_TRANSACTION_RECEIVEDITEM_ID";
    static constexpr const char* kMeasureId_EVENT_NAME = "MeasureId_EVENT_NAME";
    static constexpr const char* kMeasureId_EVENT_DATE = "MeasureId_EVENT_DATE";
    // If the on-the-fly getter passed to AnalyticsParameterData::Load answers a key such as this
    // one, its answer wins on reading, even though a setter call for the same key still returns
    // true.
    static constexpr const char* kMeasureId_EVENT_TIMESTAMP = "MeasureId_EVENT_TIMESTAMP";
    static constexpr const char* kMeasureId_EVENT_UUID = "MeasureId_EVENT_UUID";
    static constexpr const char* kMeasureId_TIME_SINCE_LAST_EVENT = "MeasureId_TIME_SINCE_LAST_EVENT";

    // A parameter value, not a key: the parameter for the level itself is kMeasureId_LEVEL, whose
    // text has the MeasureId_ prefix.
    static constexpr const char* kProgressChannel_LEVEL = "LEVEL";

    // User property names carry no MeasureId_ prefix. The build number as an event parameter has
    // its own key, kMeasureId_CLIENT_BUILD_NUMBER, and setting that parameter does not set this
    // property.
    static constexpr const char* kUserProperty_BUILD_NUMBER = "build_number";
    static constexpr const char* kUserProperty_REMOTE_DATA_VERSION = "remote_data_version";
};
} // namespace Quellmoor::Services::Analytics
