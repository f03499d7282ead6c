/**
 * Mounts the application. The product entry (`main.tsx`) starts it as it is;
 * the test build's entry adds its test pages.
 */
import { ApolloProvider } from '@apollo/client';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { Provider } from 'react-redux';
import type { RouteObject } from 'react-router-dom';
import '@/core/ui/theme.css';
import { apolloClient } from '@/core/sync/apolloClient';
import { App } from './App';
import { enableFramePreload } from './routes/preloadRoleFrame';
import { connectServerClient } from './session/connectServerClient';
import { store } from './store/store';

/**
 * @param standalonePages top-level routes that bring their own overlays (the test build's pages)
 */
export function startApp(standalonePages: readonly RouteObject[] = []): void {
  connectServerClient();
  enableFramePreload();
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <ApolloProvider client={apolloClient}>
        <Provider store={store}>
          <App standalonePages={standalonePages} />
        </Provider>
      </ApolloProvider>
    </StrictMode>,
  );
}
