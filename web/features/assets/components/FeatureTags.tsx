import { useState } from 'react';
import { KitButton, KitInput } from '@/core/ui/compact/kit';
import { addFeature } from '../utils/facilityRules';
import styles from './Facilities.module.css';

/** The features as tags, each with its remove button, and the field that adds one (Enter adds too). */
export function FeatureTags({ features, onChange }: { features: string[]; onChange: (features: string[]) => void }) {
  const [text, setText] = useState('');
  const add = () => {
    onChange(addFeature(features, text));
    setText('');
  };
  return (
    <div className={styles.sectionCard}>
      <div className={styles.tags}>
        {features.map((feature) => (
          <span key={feature} className={styles.tag}>
            {feature}
            <button
              type="button"
              className={styles.tagRemove}
              aria-label={`Remove ${feature}`}
              onClick={() => onChange(features.filter((f) => f !== feature))}
            >
              ×
            </button>
          </span>
        ))}
      </div>
      <div className={styles.actions}>
        <KitInput
          placeholder="e.g. Projector, AC, Whiteboard"
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== 'Enter') return;
            event.preventDefault();
            add();
          }}
        />
        <KitButton kind="ghost" onClick={add}>
          Add
        </KitButton>
      </div>
    </div>
  );
}
