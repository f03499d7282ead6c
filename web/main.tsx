import { ApolloProvider } from '@apollo/client';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { Provider } from 'react-redux';
import '@/core/theme.css';
import { App } from '@/core/shell/App';
import { connectSessionExpiry } from '@/core/shell/session/connectSessionExpiry';
import { store } from '@/core/shell/store/store';
import { apolloClient } from '@/core/sync/apolloClient';
import { exposeForLoopbackTests } from '@/core/native/testHook';

exposeForLoopbackTests();
connectSessionExpiry();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <ApolloProvider client={apolloClient}>
      <Provider store={store}>
        <App />
      </Provider>
    </ApolloProvider>
  </StrictMode>,
);
