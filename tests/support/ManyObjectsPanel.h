// The description of a panel of many objects for the test plug-in: "Obj1",
// "Obj2", ... (GUI objects 1..count, IDs ID1001 on), each with a text Value,
// and the function Report by which the panel tells of a user's change (as
// in LampFanPanel.h). Tests write it as "TestPlugin.xml" and load it.
#pragma once

#include <QByteArray>
#include <QString>

namespace korrin::test {

inline QByteArray ManyObjectsPanel(int count)
{
    QString text = QStringLiteral("<Application><Types><Type><ID>1</ID><Name>Text</Name><Description>t</Description>"
                                  "<Symbolic>True</Symbolic><Kind>String</Kind><Length>256</Length></Type></Types>"
                                  "<GUI_Objects>");
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("<GUI_Object><Name>Obj%1</Name><ID>%1</ID><Kind>GUI_InOut</Kind><Properties>"
                               "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type></Property></Properties>"
                               "</GUI_Object>")
                    .arg(i);
    text += QStringLiteral("</GUI_Objects><Implemented_Functions>"
                           "<Implemented_Function><ID>1</ID><Name>Report</Name><Description>r</Description>"
                           "<ReturnType>Text</ReturnType><Params>"
                           "<Param><ParamName>obj</ParamName><ParamType>Text</ParamType></Param>"
                           "<Param><ParamName>prop</ParamName><ParamType>Text</ParamType></Param>"
                           "<Param><ParamName>value</ParamName><ParamType>Text</ParamType></Param></Params>"
                           "</Implemented_Function></Implemented_Functions></Application>");
    return text.toUtf8();
}

// The ID of panel object `number`.
inline QString ManyObjectsID(int number)
{
    return QStringLiteral("ID%1").arg(1000 + number);
}

} // namespace korrin::test
