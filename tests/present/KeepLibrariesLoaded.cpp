// Under AddressSanitizer, the leak checker reports allocations of graphics and sound driver
// libraries that SDL and Mesa unload before the process exits, because it can no longer see their
// code. Keeping every library loaded until exit lets it attribute them; nothing else changes.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#endif
