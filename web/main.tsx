import { ApolloProvider } from '@apollo/client';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { Provider } from 'react-redux';
import '@/core/ui/theme.css';
import { App } from '@/core/app/App';
import { connectSessionExpiry } from '@/core/app/session/connectSessionExpiry';
import { store } from '@/core/app/store/store';
import { apolloClient } from '@/core/sync/apolloClient';
import { exposeForLoopbackTests } from '@/testBuild/testHook';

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
