#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/ui/Widgets.h"

#include <string>
#include <vector>

namespace Brisko::Toolbox::DeviceStorage
{
// One line of the storage usage list: four optional labels set in the entry template.
class UsageEntry : public engine::Component
{
    ENGINE_COMPONENT(UsageEntry, "Brisko.Toolbox.DeviceStorage.UsageEntry")

public:
    std::string m_ID;
    int m_positionIndex = 0;
    float m_timeLeftInSec = 0.0f;

    // Set in the template; each may be absent.
    engine::ObjectRef<engine::Text> m_lblUser;
    engine::ObjectRef<engine::Text> m_lblOp;
    engine::ObjectRef<engine::Text> m_lblFileName;
    engine::ObjectRef<engine::Text> m_lblMessage;

    void SetTextLabels(const std::string& i_user, const std::string& i_op, const std::string& i_fileName,
                       const std::string& i_message);
    void SetUser(const std::string& i_text) { SetLabel(m_lblUser, i_text); }
    void SetOp(const std::string& i_text) { SetLabel(m_lblOp, i_text); }
    void SetFileName(const std::string& i_text) { SetLabel(m_lblFileName, i_text); }
    void SetMessage(const std::string& i_text) { SetLabel(m_lblMessage, i_text); }

    // Replaces the alpha of every present label's colour, keeping red, green and blue.
    void SetAlphaForLabels(float i_alpha);

    void SetSceneObjRef(engine::GameObject* i_object) { m_sceneObjRef = i_object; }
    [[nodiscard]] engine::GameObject* GetSceneObjectRef() const { return m_sceneObjRef.Get(); }

private:
    static void SetLabel(const engine::ObjectRef<engine::Text>& i_label, const std::string& i_text);

    // Gathered on the first alpha change: user, operation, file name, message.
    std::vector<engine::ObjectRef<engine::Text>> m_labelList;
    bool m_bLabelsGathered = false;
    engine::ObjectRef<engine::GameObject> m_sceneObjRef;
};
} // namespace Brisko::Toolbox::DeviceStorage
