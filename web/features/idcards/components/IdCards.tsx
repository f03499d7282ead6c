import { useApolloClient } from '@apollo/client';
import { useEffect, useState } from 'react';
import { useAppSelector } from '@/core/app/store/hooks';
import { errorText } from '@/core/data/errors';
import { KitButton, kitStyles } from '@/core/ui/compact/kit';
import { answerFailure } from '@/core/ui/compact/kitHelpers';
import { useNotify } from '@/core/ui/kit/useNotify';
import { ID_CARD_SETTINGS, UPDATE_ID_CARD_SETTINGS } from '../api/idCardSettings';
import { saveCardSettings } from '../utils/cardCache';
import {
  toCardSettingsInput,
  validateCardSettings,
  withCardDefaults,
  type IdCardSettings,
} from '../utils/cardSettings';
import { CardSizeEditor } from './CardSizeEditor';
import styles from './IdCards.module.css';

/**
 * The settings section for the school's default ID card. It reads and saves the design on the
 * server only; the copy the card pages use offline is refreshed each time an answer arrives.
 */
const LOAD_FAILED = "Couldn't load the ID card settings.";

export function IdCards() {
  const client = useApolloClient();
  const notify = useNotify();
  const schoolId = useAppSelector((state) => (state.school.school.id as string | undefined) ?? '');
  const [copy, setCopy] = useState<IdCardSettings | null>(null);
  const [loadError, setLoadError] = useState('');
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    let current = true;
    client.query({ query: ID_CARD_SETTINGS, fetchPolicy: 'network-only', errorPolicy: 'all' }).then(
      (answer) => {
        if (!current) return;
        // A refused read keeps this computer's copy: the defaults must not take its place.
        const problem = answerFailure(answer, LOAD_FAILED);
        if (problem) return setLoadError(problem);
        const settings = withCardDefaults(answer.data?.idCardSettings);
        setLoadError('');
        setCopy(settings);
        void saveCardSettings(schoolId, settings);
      },
      (failure: unknown) => current && setLoadError(errorText(failure, LOAD_FAILED)),
    );
    return () => {
      current = false;
    };
  }, [client, schoolId]);

  const problem = copy ? validateCardSettings(copy) : null;

  const save = async () => {
    if (!copy) return;
    setSaving(true);
    try {
      const answer = await client.mutate({
        mutation: UPDATE_ID_CARD_SETTINGS,
        variables: { input: toCardSettingsInput(copy) },
        errorPolicy: 'all',
        fetchPolicy: 'no-cache',
      });
      const failure = answer.errors?.[0];
      if (failure || !answer.data?.updateIdCardSettings) {
        notify('error', failure?.message || "Couldn't save the settings.");
        return;
      }
      const saved = withCardDefaults(answer.data.updateIdCardSettings);
      setCopy(saved);
      void saveCardSettings(schoolId, saved);
      notify('success', 'ID card settings saved.');
    } catch (failure) {
      notify('error', errorText(failure, "Couldn't save the settings."));
    } finally {
      setSaving(false);
    }
  };

  return (
    <section className={styles.panel}>
      <h3>ID cards</h3>
      <p className={kitStyles.hint}>
        The default student ID card. Preview and download cards in Student Management → ID Cards; the size can still be
        changed there for one download. Needs an internet connection.
      </p>
      {!copy && !loadError && <p>Loading…</p>}
      {!copy && loadError && (
        <p className={kitStyles.error} role="alert">
          {loadError}
        </p>
      )}
      {copy && (
        <>
          <CardSizeEditor value={copy} onChange={setCopy} disabled={saving} />
          {problem && (
            <p className={kitStyles.error} role="alert">
              {problem}
            </p>
          )}
          <div>
            <KitButton disabled={saving || problem !== null} onClick={() => void save()}>
              {saving ? 'Saving…' : 'Save ID card settings'}
            </KitButton>
          </div>
        </>
      )}
    </section>
  );
}
