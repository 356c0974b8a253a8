// The orbit tables a run answers from (apps/pidemo-web/main.cpp): a file of
// their own beside the page, fetched only by a run of so many points that
// it jumps over most of them, so that the first load stays small. A fetch
// that fails leaves the run to sample every point.
'use strict';

// Resolves to whether the tables are in the module's memory for the next
// run of the parameters given to it (also when the run needs none).
window.fetchOrbitTables = async (Module) => {
  const file = Module.UTF8ToString(Module._pidemo_web_orbit_file());
  if (!file) return true;
  try {
    const response = await fetch(file);
    if (!response.ok) return false;
    const bytes = new Uint8Array(await response.arrayBuffer());
    const room = Module._pidemo_web_orbit_room(bytes.length);
    if (!room) return false;
    Module.HEAPU8.set(bytes, room);
    return true;
  } catch (error) {
    console.warn('the orbit tables could not be fetched: ' + error);
    return false;
  }
};
