import { useCallback } from 'react';
import { apolloClient } from '@/core/sync/apolloClient';
import { useOfflineSave } from '@/core/app/save/useOfflineSave';
import { useStore } from 'react-redux';
import { useAppDispatch } from '@/core/app/store/hooks';
import type { AppStore } from '@/core/app/store/store';
import { setSchool } from '@/core/app/store/schoolSlice';
import type { SectionSave } from './SettingsContext';

const camel = (key: string) => key.replace(/_([a-z])/g, (_m, c: string) => c.toUpperCase());

/** The record as the state store holds records: camel-case keys. */
export function camelKeys(record: Record<string, unknown>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(record).map(([k, v]) => [camel(k), v]));
}

/**
 * The saved record laid over the store's school. No section save carries the
 * signature (the Signature section records it on its own), so a saved branding
 * without one keeps the signature the store already holds.
 */
export function mergeSavedSchool(
  school: Record<string, unknown>,
  saved: Record<string, unknown>,
): Record<string, unknown> {
  const merged = { ...school, ...camelKeys(saved) };
  const branding = merged.branding as Record<string, unknown> | null | undefined;
  const signature = (school.branding as Record<string, unknown> | null | undefined)?.signature;
  if (branding && typeof branding === 'object' && !('signature' in branding) && signature !== undefined) {
    merged.branding = { ...branding, signature };
  }
  return merged;
}

/**
 * The common save path of the school's sections: online through the section's
 * mutation, offline into the change log under the store "school"; the saved
 * record is merged into the store's school as it is at the moment the answer arrives.
 */
export function useSchoolSectionSave(track: <T>(run: () => Promise<T>) => Promise<T>) {
  const { save, isOnline } = useOfflineSave({ store: 'school' });
  const dispatch = useAppDispatch();
  const store = useStore.withTypes<AppStore>()();

  const saveSection = useCallback(
    async ({ mutation, input, rootField, localRecord, successMessage }: SectionSave): Promise<boolean> => {
      const id = (store.getState().school.school as { id?: string }).id;
      if (!id) return false;
      const result = await track(() =>
        save<Record<string, Record<string, unknown>>>({
          mutate: (withLinks) =>
            apolloClient.mutate({ mutation, variables: { input: withLinks({ id, ...input }) }, errorPolicy: 'all' }),
          pickRecord: (data) => data?.[rootField] ?? null,
          localRecord: localRecord ? { id, ...localRecord } : null,
          successMessage,
        }),
      );
      if (result === false) return false;
      if (typeof result === 'object' && result && 'id' in result) {
        // The local record names its object by column; the store keeps camel case.
        dispatch(setSchool(mergeSavedSchool(store.getState().school.school, result as Record<string, unknown>)));
      }
      return true;
    },
    [dispatch, save, store, track],
  );

  return { saveSection, isOnline };
}
