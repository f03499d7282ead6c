import { vi } from 'vitest';

// For files that replace modules with `vi.mock`. A worker goes on from file to file, so the page's
// modules an earlier file loaded (built on that file's stand-ins, or on the real modules) would
// otherwise be the ones this file gets. Set aside here, before the file's own code is imported, each
// of them loads again: with this file's stand-ins, which it registers as it starts, and with the
// real modules where it replaces none. Packages from node_modules that Node loads itself (React, the
// widget kit, Apollo) stay loaded, as nothing the page's modules do changes them; that is what
// spares each such file loading them again in a worker of its own.
vi.resetModules();
