import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '@/core/theme.css';
import { App } from '@/core/shell/App';
import { exposeForLoopbackTests } from '@/core/native/testHook';

exposeForLoopbackTests();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
