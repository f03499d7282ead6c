import { useApolloClient, useQuery, type DocumentNode } from '@apollo/client';
import { useCallback, useMemo, useState, type ReactNode } from 'react';
import { describeServerError } from '@/core/data/errors';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  ADD_SCHOOL_WEBSITE_DOMAIN,
  DISCARD_SCHOOL_WEBSITE_DRAFT,
  GET_SCHOOL_WEBSITE,
  PUBLISH_SCHOOL_WEBSITE,
  REMOVE_SCHOOL_WEBSITE_DOMAIN,
  ROTATE_SCHOOL_WEBSITE_PREVIEW_TOKEN,
  SAVE_SCHOOL_WEBSITE_DRAFT,
  UPDATE_SCHOOL_WEBSITE_SETTINGS,
} from '../api/websiteOperations';
import { WebsiteContext, type WebsiteContextValue } from '../hooks/useWebsite';
import { toContentInput } from '../utils/toContentInput';

export const SOMETHING_WENT_WRONG = 'Something went wrong.';
export const DRAFT_SAVED = "Draft saved. Publish when you're ready.";

/**
 * Loads the school's website from the server and runs every change to it: each change refetches the
 * website before it reports, so every screen of the section works on the server's latest draft.
 */
export function WebsiteProvider({ children }: { children?: ReactNode }) {
  const client = useApolloClient();
  const notify = useNotify();
  const query = useQuery(GET_SCHOOL_WEBSITE, { fetchPolicy: 'network-only', notifyOnNetworkStatusChange: false });
  const [busy, setBusy] = useState(false);

  const run = useCallback(
    async (mutation: DocumentNode, variables: Record<string, unknown> | undefined, message?: string) => {
      setBusy(true);
      try {
        const answer = await client.mutate({
          mutation,
          variables,
          errorPolicy: 'all',
          refetchQueries: [GET_SCHOOL_WEBSITE],
          awaitRefetchQueries: true,
        });
        if (answer.errors?.length) throw answer;
        if (message) notify('success', message);
        return true;
      } catch (error) {
        notify('error', describeServerError(error, SOMETHING_WENT_WRONG));
        return false;
      } finally {
        setBusy(false);
      }
    },
    [client, notify],
  );

  const { refetch } = query;
  const value = useMemo<WebsiteContextValue>(
    () => ({
      site: query.data?.schoolWebsite ?? null,
      loading: query.loading && !query.data,
      error: query.error,
      busy,
      refetch: () => void refetch().catch(() => undefined),
      notify,
      save: (content, message = DRAFT_SAVED) =>
        run(SAVE_SCHOOL_WEBSITE_DRAFT, { input: toContentInput(content) }, message),
      publish: () => run(PUBLISH_SCHOOL_WEBSITE, undefined, 'Published — your website is updated.'),
      discard: () => run(DISCARD_SCHOOL_WEBSITE_DRAFT, undefined, 'Unpublished changes discarded.'),
      updateSettings: (input, message = 'Website settings saved.') =>
        run(UPDATE_SCHOOL_WEBSITE_SETTINGS, { input }, message),
      addDomain: (domain) =>
        run(ADD_SCHOOL_WEBSITE_DOMAIN, { domain }, "Domain added. We'll confirm when it's connected."),
      removeDomain: (domain) => run(REMOVE_SCHOOL_WEBSITE_DOMAIN, { domain }, 'Domain removed.'),
      rotatePreview: () =>
        run(ROTATE_SCHOOL_WEBSITE_PREVIEW_TOKEN, undefined, 'New preview link created. The old one no longer works.'),
    }),
    [query.data, query.loading, query.error, busy, refetch, notify, run],
  );
  return <WebsiteContext.Provider value={value}>{children}</WebsiteContext.Provider>;
}
