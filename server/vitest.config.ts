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
    environment: 'node',
    // Each file starts its own server on a free loopback port, so files can run in parallel.
    pool: 'forks',
    testTimeout: 15_000,
    // A file's server seeds the whole demo school before its first test; beside the page's tests
    // and the browser tests' sign-ins, that took more than 15 s.
    hookTimeout: 60_000,
  },
});
