import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

// The build is embedded into the shell executable (shell/CMakeLists.txt reads web/dist).
export default defineConfig({
  plugins: [react()],
  resolve: { alias: { '@': fileURLToPath(new URL('.', import.meta.url)) } },
  // Only REACT_APP_* settings reach the page.
  envPrefix: 'REACT_APP_',
  build: { outDir: 'dist', emptyOutDir: true, sourcemap: false },
  server: { port: 3000, strictPort: true },
  test: {
    // Web Crypto tests need Node's; component tests opt into jsdom per file
    // with a `// @vitest-environment jsdom` comment.
    environment: 'node',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    testTimeout: 20_000,
    hookTimeout: 30_000,
  },
});
