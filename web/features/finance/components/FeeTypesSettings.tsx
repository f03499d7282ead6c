import { useMutation } from '@apollo/client';
import { useEffect, useRef, useState } from 'react';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { failureMessage } from '@/core/ui/compact/kitHelpers';
import { TextPrompt } from '@/core/ui/kit/TextPrompt';
import { notify, setNotification } from '@/core/ui/notices/notificationSlice';
import { ToggleRow } from '@/features/settings';
import { ADD_FEE_TYPE, RENAME_FEE_TYPE, SET_FEE_TYPE_VISIBILITY } from '../api/feeOperations';
import { nameToAdd, renameRequest, sortedFeeTypes, type FeeType } from '../utils/feeTypes';
import styles from './Finance.module.css';

export interface FeeTypesSettingsProps {
  school: { feeTypes?: unknown };
  dispatch: (action: ReturnType<typeof setNotification>) => unknown;
}

/** What the panel shows of a list, whatever else its copy carries (an answer's type names, a record's extras). */
const shownKey = (types: readonly FeeType[]) => JSON.stringify(types.map((t) => [t.name, t.isVisible !== false]));

type Answer = { errors?: ReadonlyArray<{ message: string }>; data?: Record<string, FeeType[] | null> | null };

/** The school's fee types: add one, rename one (payments and bills follow), show or hide one. */
export function FeeTypesSettings({ school, dispatch }: FeeTypesSettingsProps) {
  const [types, setTypes] = useState<FeeType[]>(() => sortedFeeTypes(school.feeTypes as FeeType[] | undefined));
  const [newName, setNewName] = useState('');
  const [renaming, setRenaming] = useState<FeeType | null>(null);
  const [add, adding] = useMutation(ADD_FEE_TYPE, { errorPolicy: 'all' });
  const [rename] = useMutation(RENAME_FEE_TYPE, { errorPolicy: 'all' });
  const [setVisibility] = useMutation(SET_FEE_TYPE_VISIBILITY, { errorPolicy: 'all' });
  // The lists shown before each change this panel made: a synced school record carrying one of them was
  // read before that change landed, and would undo it on screen until the next sync.
  const replaced = useRef(new Set<string>());
  useEffect(() => {
    const synced = sortedFeeTypes(school.feeTypes as FeeType[] | undefined);
    if (!replaced.current.has(shownKey(synced))) setTypes(synced);
  }, [school.feeTypes]);

  const toast = (result: 'success' | 'error', message: string) => dispatch(setNotification(notify(result, message)));

  /** Runs a change; the answer's list replaces the panel's, and true says it went through. */
  const change = async (field: string, send: () => Promise<Answer>, fallback: string): Promise<boolean> => {
    let answer: Answer;
    try {
      answer = await send();
    } catch (error) {
      toast('error', failureMessage({ error }) ?? fallback);
      return false;
    }
    const list = answer.data?.[field];
    if (answer.errors?.length || !list) {
      toast('error', failureMessage({ errors: answer.errors }) ?? fallback);
      return false;
    }
    replaced.current.add(shownKey(types));
    setTypes(sortedFeeTypes(list));
    return true;
  };

  const submitRename = async (typed: string) => {
    const from = renaming;
    setRenaming(null);
    const request = from && renameRequest(from.name, typed);
    if (!request) return;
    if (await change('renameFeeType', () => rename({ variables: { input: request } }), 'Could not rename fee type.'))
      toast(
        'success',
        `Renamed to "${request.newName}" — existing payments/invoices under the old name were updated too.`,
      );
  };

  const submitAdd = async () => {
    const name = nameToAdd(newName);
    if (!name) return;
    if (await change('addFeeType', () => add({ variables: { input: { name } } }), 'Could not add fee type.'))
      setNewName('');
  };

  return (
    <div>
      <h3>Fee Types</h3>
      {types.map((type) => (
        <ToggleRow
          key={type.name}
          label={type.name}
          checked={type.isVisible}
          onChange={(isVisible) =>
            void change(
              'setFeeTypeVisibility',
              () => setVisibility({ variables: { name: type.name, isVisible } }),
              'Could not update fee type.',
            )
          }
          sub={
            <KitButton kind="ghost" aria-label={`Rename ${type.name}`} onClick={() => setRenaming(type)}>
              Rename
            </KitButton>
          }
        />
      ))}
      <div className={styles.lineRow}>
        <label htmlFor="new-fee-type">Add fee type</label>
        <KitInput
          id="new-fee-type"
          placeholder="e.g. Practical"
          value={newName}
          onChange={(e) => setNewName(e.target.value)}
        />
        <KitButton disabled={adding.loading} onClick={() => void submitAdd()}>
          {' Add'}
        </KitButton>
      </div>
      <TextPrompt
        show={!!renaming}
        setShow={(show) => !show && setRenaming(null)}
        header={renaming ? `Rename "${renaming.name}" to:` : ''}
        defaultValue={renaming?.name ?? ''}
        onSubmit={(value) => void submitRename(value)}
      />
    </div>
  );
}
