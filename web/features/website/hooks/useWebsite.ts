import { createContext, useContext } from 'react';
import type { NotificationResult } from '@/core/ui/notices/notificationSlice';
import type { SchoolWebsite, SchoolWebsiteContent, SchoolWebsiteSettingsInput } from '../api/websiteOperations';

/** What every website screen reads and changes the website through; each change answers whether it worked. */
export interface WebsiteContextValue {
  site: SchoolWebsite | null;
  loading: boolean;
  error: unknown;
  busy: boolean;
  refetch: () => void;
  notify: (result: NotificationResult, message: string) => void;
  save: (content: SchoolWebsiteContent, message?: string) => Promise<boolean>;
  publish: () => Promise<boolean>;
  discard: () => Promise<boolean>;
  updateSettings: (input: SchoolWebsiteSettingsInput, message?: string) => Promise<boolean>;
  addDomain: (domain: string) => Promise<boolean>;
  removeDomain: (domain: string) => Promise<boolean>;
  rotatePreview: () => Promise<boolean>;
}

export const WebsiteContext = createContext<WebsiteContextValue | null>(null);

/** The website of the section around the caller. */
export function useWebsite(): WebsiteContextValue {
  const context = useContext(WebsiteContext);
  if (!context) throw new Error('useWebsite must be used inside <WebsiteProvider>');
  return context;
}
