import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

const require = createRequire(import.meta.url);

export default defineConfig({
  resolve: {
    // The stand-in runs in-process here; graphql-ws loads graphql's CommonJS
    // entry outside Vite, so the server's own imports must use that same copy
    // or subscriptions fail with a schema "from another realm".
    alias: [
      { find: /^graphql$/, replacement: require.resolve('graphql') },
      // The contract tests read the page's documents, which import through the page's alias.
      { find: /^@\//, replacement: fileURLToPath(new URL('../web/', import.meta.url)) },
    ],
  },
  test: {
    include: ['tests/**/*.test.ts'],
    // Each file starts its own hosts and browser; one file at a time keeps a
    // two-core CI machine responsive.
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
