export { startServer, type RunningServer, type ServerOptions } from './server.js';
export { DEMO_PASSWORDS, type DemoAccount, type DemoSchool } from './seed/demo.js';
export type { Faults } from './test-mode/controls.js';
