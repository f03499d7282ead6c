import { createRequire } from 'node:module';
import { defineConfig } from 'vitest/config';

const require = createRequire(import.meta.url);

export default defineConfig({
  resolve: {
    // graphql-ws runs outside Vite and loads graphql's CommonJS entry; the server's own code
    // must use that same copy, or graphql refuses a schema "from another realm".
    alias: [{ find: /^graphql$/, replacement: require.resolve('graphql') }],
  },
  test: {
    include: ['src/**/__tests__/**/*.test.ts'],
    globalSetup: ['src/testing/globalSetup.ts'],
    environment: 'node',
    // Each file starts its own server on a free loopback port, so files can run in parallel.
    pool: 'forks',
    // A worker keeps the server's modules it has loaded for its next file: loading them again for
    // every file cost the suite as much time as its tests. Each file still starts servers of its
    // own, which share no state (the browser tests run the stand-in this way too), and no file
    // replaces a module.
    isolate: false,
    // Bounds on a test that has stopped moving, not on the machine's speed: beside the page's tests
    // and the sanitizer builds on two cores, a file's start and its heavier tests have taken many
    // times what they take alone, and on a machine loaded far past its cores a file's heavier tests
    // have run past a minute.
    testTimeout: 180_000,
    hookTimeout: 300_000,
  },
});
