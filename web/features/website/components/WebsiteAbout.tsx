import { useState } from 'react';
import { WEBSITE_LIST_LIMITS, WEBSITE_TEXT_LIMITS as MAX } from '@qen/contract';
import { KitInput } from '@/core/ui/compact/kit';
import { useDraftSection } from '../hooks/useDraftSection';
import { useWebsite } from '../hooks/useWebsite';
import type { WebsiteLeader } from '../api/websiteOperations';
import { aboutFromDraft, aboutInput } from '../utils/draftMappings';
import { addCoreValue, hasBlankText } from '../utils/websiteRules';
import { ListItemControls } from './ListItemControls';
import { SaveDraftBar } from './SaveDraftBar';
import { AddItemButton, RichField, SubmitButton, TextField } from './WebsiteFields';
import { WebsiteImageField } from './WebsiteImageField';
import { EditorCard, ItemCard, WebsiteScreen } from './WebsiteScreen';
import styles from './Website.module.css';

const EMPTY_LEADER: WebsiteLeader = { name: '', title: '', photo: '', bioHtml: '' };

function CoreValues({ values, onChange }: { values: string[]; onChange: (values: string[]) => void }) {
  const [typed, setTyped] = useState('');
  const full = values.length >= WEBSITE_LIST_LIMITS.coreValues;
  return (
    <EditorCard title="Core values">
      <ul className={styles.chips}>
        {values.map((value) => (
          <li key={value} className={styles.chip}>
            {value}
            <button
              type="button"
              aria-label={`Remove ${value}`}
              onClick={() => onChange(values.filter((v) => v !== value))}
            >
              ×
            </button>
          </li>
        ))}
      </ul>
      <form
        className={styles.line}
        onSubmit={(e) => {
          e.preventDefault();
          const next = addCoreValue(values, typed);
          if (next.length === values.length) return;
          onChange(next);
          setTyped('');
        }}
      >
        <KitInput
          aria-label="Add a value"
          placeholder="Integrity"
          value={typed}
          maxLength={MAX.coreValue}
          onChange={(e) => setTyped(e.target.value)}
        />
        <SubmitButton disabled={!typed.trim() || full}>Add</SubmitButton>
      </form>
    </EditorCard>
  );
}

/** The about page: who the school is, its values, its leaders and its anthem. */
export function WebsiteAbout() {
  const { notify } = useWebsite();
  const { value, set, dirty, save, reset, busy, generation } = useDraftSection(aboutFromDraft, aboutInput);
  const leaders = value?.leadership ?? [];
  // A bio editor shows what it was given when it was made: after a move or a removal every card starts
  // afresh, so no editor keeps showing (and then saving) the bio of the person who used to be there.
  const [arranged, setArranged] = useState(0);
  const rearrange = (list: WebsiteLeader[]) => {
    setArranged((n) => n + 1);
    set('leadership', list);
  };
  const setLeader = (index: number, change: Partial<WebsiteLeader>) =>
    set((old) => ({ ...old, leadership: old.leadership.map((l, i) => (i === index ? { ...l, ...change } : l)) }));
  const nameMissing = hasBlankText(leaders, (l) => l.name);
  return (
    <WebsiteScreen title="About page" lead="Tell visitors who you are." ready={value !== null}>
      {value && (
        <>
          <RichField
            key={`about-${generation}`}
            label="About the school"
            value={value.aboutHtml}
            onChange={(aboutHtml) => set('aboutHtml', aboutHtml)}
          />
          <RichField
            key={`history-${generation}`}
            label="History"
            hint="Optional"
            value={value.historyHtml}
            onChange={(historyHtml) => set('historyHtml', historyHtml)}
          />
          <CoreValues values={value.coreValues} onChange={(coreValues) => set('coreValues', coreValues)} />
          <EditorCard title="Leadership team" hint="Only what you type here is shown - staff records stay private.">
            {leaders.map((leader, index) => (
              <ItemCard
                key={`${generation}-${arranged}-${index}`}
                heading={leader.name || `Person ${index + 1}`}
                controls={<ListItemControls list={leaders} index={index} onChange={rearrange} />}
              >
                <TextField
                  label="Name"
                  value={leader.name}
                  maxLength={MAX.leaderName}
                  onChange={(name) => setLeader(index, { name })}
                />
                <TextField
                  label="Role"
                  placeholder="Vice Principal"
                  value={leader.title}
                  maxLength={MAX.leaderRole}
                  onChange={(title) => setLeader(index, { title })}
                />
                <WebsiteImageField
                  label="Photo"
                  value={leader.photo}
                  onChange={(photo) => setLeader(index, { photo })}
                  onError={(message) => notify('error', message)}
                />
                <RichField
                  label="Short bio"
                  hint="Optional"
                  value={leader.bioHtml}
                  onChange={(bioHtml) => setLeader(index, { bioHtml })}
                />
              </ItemCard>
            ))}
            <AddItemButton
              full={leaders.length >= WEBSITE_LIST_LIMITS.leadership}
              onClick={() => set('leadership', [...leaders, { ...EMPTY_LEADER }])}
            >
              + Add person
            </AddItemButton>
          </EditorCard>
          <RichField
            key={`anthem-${generation}`}
            label="School anthem"
            hint="Optional"
            value={value.anthemHtml}
            onChange={(anthemHtml) => set('anthemHtml', anthemHtml)}
          />
          {dirty && nameMissing && (
            <p className={styles.notice} role="alert">
              Every leadership entry needs a name before you can save.
            </p>
          )}
          <SaveDraftBar dirty={dirty} busy={busy} onSave={() => void save()} onReset={reset} canSave={!nameMissing} />
        </>
      )}
    </WebsiteScreen>
  );
}
