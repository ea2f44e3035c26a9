// A helper library a test plug-in links: found by the plug-in through its
// own folder once installed (lib/ beside plugins/).
extern "C" __attribute__((visibility("default"))) const char* korrin_probe_helper_answer()
{
    return "helped";
}
