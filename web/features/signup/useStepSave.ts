import { useCallback, useEffect, useRef, useState, type Dispatch, type SetStateAction } from 'react';
import { useAppDispatch, useAppSelector } from '@/core/app/store/hooks';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';
import { setSchool } from '@/core/app/store/schoolSlice';
import { useSocketProgress } from '@/core/sync/socketHooks';
import { mergeIntoSchool } from './mergeIntoSchool';

/** What the wizard hands every step. */
export interface StepProps {
  setCurrentStep: Dispatch<SetStateAction<number>>;
  setIsMutating: (busy: boolean) => void;
}

export const CONNECTION_FAILURE = 'Could not connect to database. Check your internet connection and try again';

/** A failure of a request that reached the server (or the network), as Apollo reports it. */
function isRequestError(error: unknown): error is { message: string } {
  return (
    !!error &&
    typeof error === 'object' &&
    ('graphQLErrors' in error || 'networkError' in error) &&
    typeof (error as { message?: unknown }).message === 'string'
  );
}

/**
 * The save of one set-up step: the busy flag, the socket progress text, "Saved", the answer
 * merged into the school record and the move to the next step. `save` answers the root field's
 * data; a refusal leaves the step and its values as they were.
 */
export function useStepSave({ setCurrentStep, setIsMutating }: StepProps, progressEvent: string) {
  const dispatch = useAppDispatch();
  const school = useAppSelector((state) => state.school.school);
  const progress = useSocketProgress(progressEvent, 'Saving');
  const [saving, setSaving] = useState(false);
  const schoolRef = useRef(school);
  schoolRef.current = school;

  // A step left while saving must not keep the wizard's busy flag.
  useEffect(() => () => setIsMutating(false), [setIsMutating]);

  const run = useCallback(
    async (save: () => Promise<unknown>) => {
      setSaving(true);
      setIsMutating(true);
      try {
        const answer = await save();
        dispatch(setSchool(mergeIntoSchool(schoolRef.current, answer)));
        dispatch(setNotification(notify('success', 'Saved')));
        setCurrentStep((step) => step + 1);
      } catch (error) {
        const message = isRequestError(error) && error.message ? error.message : CONNECTION_FAILURE;
        dispatch(setNotification(notify('error', message)));
      } finally {
        setSaving(false);
        setIsMutating(false);
      }
    },
    [dispatch, setCurrentStep, setIsMutating],
  );

  return { run, saving, progress, school };
}
