// The description of a small panel for the test plug-in: a Lamp and a Fan,
// each with a text Value, and the function Report by which the panel tells
// of a user's change. Tests write it as "TestPlugin.xml" and load it.
#pragma once

namespace korrin::test {

inline constexpr const char* kLampFanPanel =
    "<Application><Types><Type><ID>1</ID><Name>Text</Name><Description>t</Description>"
    "<Symbolic>True</Symbolic><Kind>String</Kind><Length>256</Length></Type></Types><GUI_Objects>"
    "<GUI_Object><Name>Lamp</Name><ID>1</ID><Kind>GUI_InOut</Kind><Properties>"
    "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type></Property></Properties></GUI_Object>"
    "<GUI_Object><Name>Fan</Name><ID>2</ID><Kind>GUI_InOut</Kind><Properties>"
    "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type></Property></Properties></GUI_Object>"
    "</GUI_Objects><Implemented_Functions>"
    "<Implemented_Function><ID>1</ID><Name>Report</Name><Description>r</Description>"
    "<ReturnType>Text</ReturnType><Params>"
    "<Param><ParamName>obj</ParamName><ParamType>Text</ParamType></Param>"
    "<Param><ParamName>prop</ParamName><ParamType>Text</ParamType></Param>"
    "<Param><ParamName>value</ParamName><ParamType>Text</ParamType></Param></Params>"
    "</Implemented_Function></Implemented_Functions></Application>";

} // namespace korrin::test
